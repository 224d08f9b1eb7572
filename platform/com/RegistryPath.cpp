/*
 * Works out the registry file's path from the environment, with the password database as a last
 * resort for the home folder, and makes the folders above a path.
 */
#include "platform/com/RegistryPath.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace zplat {
namespace {

std::optional<std::string> Setting(const char* pszName) {
    const char* pszValue = std::getenv(pszName);
    if (pszValue == nullptr || *pszValue == '\0') return std::nullopt;
    return std::string(pszValue);
}

std::optional<std::string> HomeFolder() {
    if (std::optional<std::string> home = Setting("HOME")) return home;
    long nSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit; 16384 bytes serve then.
    std::vector<char> buffer(nSize > 0 ? static_cast<std::size_t>(nSize) : 16384);
    passwd entry{};
    passwd* pFound = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &pFound) != 0 || pFound == nullptr ||
        pFound->pw_dir == nullptr || *pFound->pw_dir == '\0')
        return std::nullopt;
    // pw_dir points into buffer, so the text is copied before buffer goes.
    return std::string(pFound->pw_dir);
}

}  // namespace

std::optional<std::string> RegistryPath() {
    if (std::optional<std::string> path = Setting(kRegistrySetting)) return path;
    if (std::optional<std::string> dataHome = Setting("XDG_DATA_HOME"); dataHome && dataHome->front() == '/')
        return *dataHome + "/zarn/registry.db";
    if (std::optional<std::string> home = HomeFolder()) return *home + "/.local/share/zarn/registry.db";
    return std::nullopt;
}

// The search starts at 1 to pass over the leading slash. "/a/b/registry.db" makes "/a" and "/a/b";
// the last part is the file and is left alone.
bool MakeRegistryFolders(const std::string& path) {
    // Each folder from the top down; one that another process makes meanwhile is as good.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        // A doubled slash, as in "/a//b/f", gives "/a/" on the second one, a folder already dealt
        // with.
        if (folder.empty() || folder.back() == '/') continue;
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace zplat
