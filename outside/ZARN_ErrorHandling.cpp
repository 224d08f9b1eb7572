#include "outside/ZARN_ErrorHandling.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "outside/ZARN_ErrorLogFile.h"
#include "outside/ZARN_ErrorLogTapList.h"
#include "platform/core/CString.h"

namespace {

constexpr const char* kLogFileName = "ZARN_ErrorHandling.log";

std::string EnvironmentValue(const char* pszName) {
    const char* pszValue = std::getenv(pszName);
    return pszValue != nullptr ? std::string(pszValue) : std::string();
}

std::string ResolveLogPath(const char* pszPath) {
    if (pszPath != nullptr && *pszPath != '\0') return pszPath;
    std::string strPath = EnvironmentValue("ZARN_ERROR_LOG");
    if (!strPath.empty()) return strPath;
    // A relative XDG_STATE_HOME is to be ignored, as if it were not set.
    const std::string strStateHome = EnvironmentValue("XDG_STATE_HOME");
    if (!strStateHome.empty() && strStateHome.front() == '/') return strStateHome + "/zarn/" + kLogFileName;
    const std::string strHome = EnvironmentValue("HOME");
    if (!strHome.empty()) return strHome + "/.local/state/zarn/" + kLogFileName;
    return std::string();
}

std::int64_t MaxBytesFromEnvironment() {
    const std::string strValue = EnvironmentValue("ZARN_ERROR_LOG_MAX_BYTES");
    char* pszEnd = nullptr;
    const long long nValue = std::strtoll(strValue.c_str(), &pszEnd, 10);
    if (strValue.empty() || pszEnd == nullptr || *pszEnd != '\0' || nValue <= 0)
        return zarn::ErrorLogFile::kDefaultMaxBytes;
    return nValue;
}

// "YYYY-MM-DD HH:MM:SS.mmm <level> ", in local time.
std::string LinePrefix(char cLevel) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t nSeconds = std::chrono::system_clock::to_time_t(now);
    const auto nMillis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&nSeconds, &local);
    const auto ucLevel = static_cast<unsigned char>(cLevel);
    char szLevel[8];
    if (ucLevel > 0x20 && ucLevel < 0x7F) {
        std::snprintf(szLevel, sizeof szLevel, "%c", cLevel);
    } else {
        std::snprintf(szLevel, sizeof szLevel, "%u", static_cast<unsigned>(ucLevel));
    }
    char szPrefix[64];
    std::snprintf(szPrefix, sizeof szPrefix, "%04d-%02d-%02d %02d:%02d:%02d.%03d %s ", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(nMillis), szLevel);
    return szPrefix;
}

// The process is ending: what is buffered goes to the file, and anything later goes at once.
struct FlushOnExit {
    FlushOnExit() = default;
    FlushOnExit(const FlushOnExit&) = delete;
    FlushOnExit& operator=(const FlushOnExit&) = delete;
    ~FlushOnExit() { zarn::ErrorLogFile::Instance().FlushForExit(); }
};
const FlushOnExit g_flushOnExit;

}  // namespace

bool _AfxZARNErrorHandlingInitialise(const char* pszPath) {
    const std::string strPath = ResolveLogPath(pszPath);
    if (strPath.empty()) {
        zarn::ErrorLogFile::Instance().Close();
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(strPath).parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);  // a failure shows when the file will not open
    }
    return zarn::ErrorLogFile::Instance().Open(strPath, MaxBytesFromEnvironment());
}

bool _AfxZARNErrorHandlingUnInitialise() {
    return zarn::ErrorLogFile::Instance().Close();
}

bool _AfxZARNErrorHandlingAddErrorMsg(char cLevel, const char* pszFormat, ...) {
    if (pszFormat == nullptr) return false;
    CString strText;
    va_list args;
    va_start(args, pszFormat);
    strText.FormatV(pszFormat, args);
    va_end(args);

    const std::string_view text = strText.View();
    zarn::ErrorLogTapList::Instance().Deliver(cLevel, text);

    std::string strLine = LinePrefix(cLevel);
    strLine.append(text);
    if (text.empty() || text.back() != '\n') strLine.push_back('\n');
    return zarn::ErrorLogFile::Instance().Append(strLine);
}

namespace zarn {

void FlushErrorLog() {
    ErrorLogFile::Instance().Flush();
}

std::string ErrorLogPath() {
    return ErrorLogFile::Instance().Path();
}

}  // namespace zarn
