#include "outside/ZARN_ErrorHandling.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "outside/detail/ZARN_ErrorLog.h"
#include "outside/detail/ZARN_ErrorLogFile.h"
#include "outside/detail/ZARN_ErrorLogTapList.h"
#include "platform/core/CString.h"

namespace {

constexpr const char* kLogFileName = "ZARN_ErrorHandling.log";

// An unset variable and an empty one both give an empty string, so callers treat them alike.
std::string EnvironmentValue(const char* pszName) {
    const char* pszValue = std::getenv(pszName);
    return pszValue != nullptr ? std::string(pszValue) : std::string();
}

// The first non-empty source wins: the argument, ZARN_ERROR_LOG, XDG_STATE_HOME, then HOME. With
// only HOME=/home/op set, the log is /home/op/.local/state/zarn/ZARN_ErrorHandling.log; an empty
// result means no source gave a path.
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
    // The whole value must be a positive number: "5000" is taken, while "5000k", "0" and "-1" give
    // the default.
    if (strValue.empty() || pszEnd == nullptr || *pszEnd != '\0' || nValue <= 0)
        return zarn::ErrorLogFile::kDefaultMaxBytes;
    return nValue;
}

// ZARN_ERROR_LOG_SIGNALS=0 leaves the process's handlers of the fatal signals alone (a host's own
// crash handling); any other value, or none, has the log flush its file on them first.
bool FatalSignalFlushFromEnvironment() {
    return EnvironmentValue("ZARN_ERROR_LOG_SIGNALS") != "0";
}

// The process is ending: what is buffered goes to the file, and anything later goes at once.
struct FlushOnExit {
    FlushOnExit() = default;
    FlushOnExit(const FlushOnExit&) = delete;
    FlushOnExit& operator=(const FlushOnExit&) = delete;
    ~FlushOnExit() { zarn::ErrorLog::Instance().FlushForExit(); }
};
// Exists for its destructor, which runs on a normal exit but not after abort or _exit.
const FlushOnExit g_flushOnExit;

bool Store(char cLevel, std::string_view text) {
    zarn::ErrorLogTapList::Instance().Deliver(cLevel, text);
    return zarn::ErrorLog::Instance().Append(cLevel, text);
}

}  // namespace

bool _AfxZARNErrorHandlingInitialise(const char* pszPath) {
    const std::string strPath = ResolveLogPath(pszPath);
    if (strPath.empty()) {
        zarn::ErrorLog::Instance().Close();
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(strPath).parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);  // a failure shows when the file will not open
    }
    return zarn::ErrorLog::Instance().Open(strPath, MaxBytesFromEnvironment(),
                                           FatalSignalFlushFromEnvironment());
}

bool _AfxZARNErrorHandlingUnInitialise() {
    return zarn::ErrorLog::Instance().Close();
}

bool _AfxZARNErrorHandlingAddErrorMsg(char cLevel, const char* pszFormat, ...) {
    if (pszFormat == nullptr) return false;
    // A text without a conversion is its own result: it needs no format pass and no copy.
    const char* pszPercent = strchrnul(pszFormat, '%');
    // strchrnul stops at the terminator when there is no '%', so the pointer difference is the
    // text's length. A text with "%%" still needs the format pass, which turns it into one '%'.
    if (*pszPercent == '\0')
        return Store(cLevel, std::string_view(pszFormat, static_cast<std::size_t>(pszPercent - pszFormat)));
    CString strText;
    va_list args;
    va_start(args, pszFormat);
    // va_end has to run on both ways out, so an exception from formatting is caught, then passed
    // on to the caller.
    try {
        strText.FormatV(pszFormat, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
    return Store(cLevel, strText.View());
}

namespace zarn {

void FlushErrorLog() {
    ErrorLog::Instance().Flush();
}

std::string ErrorLogPath() {
    return ErrorLog::Instance().Path();
}

}  // namespace zarn
