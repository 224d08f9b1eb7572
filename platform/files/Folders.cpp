/*
 * Both calls map the path first and reach the host only when that worked, so errno comes from
 * whichever step failed.
 */
#include "platform/files/Folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/files/HostPath.h"

namespace {

std::optional<std::string> Mapped(const char* dirname) {
    if (dirname == nullptr) {
        errno = EINVAL;
        return std::nullopt;
    }
    return zplat::MapHostPath(dirname);
}

}  // namespace

int _chdir(const char* dirname) {
    const std::optional<std::string> path = Mapped(dirname);
    return path && ::chdir(path->c_str()) == 0 ? 0 : -1;
}

int _mkdir(const char* dirname) {
    const std::optional<std::string> path = Mapped(dirname);
    // The process's umask narrows these permissions, as with any POSIX mkdir.
    return path && ::mkdir(path->c_str(), 0777) == 0 ? 0 : -1;
}
