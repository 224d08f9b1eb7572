#include "outside/detail/ZARN_ErrorLogOpening.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "outside/detail/ZARN_ErrorLogSharing.h"
#include "platform/files/FileSizeSignalScope.h"

namespace zarn {

namespace {

const char* KindOf(mode_t nMode) noexcept {
    if (S_ISDIR(nMode)) return "is a directory, not a regular file";
    if (S_ISFIFO(nMode)) return "is a FIFO, not a regular file";
    if (S_ISCHR(nMode)) return "is a character device, not a regular file";
    if (S_ISBLK(nMode)) return "is a block device, not a regular file";
    if (S_ISSOCK(nMode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

// "zarn error log: <path> <what>; no error log is written", in one write so that the line stays
// whole among other threads' output.
void SayRefused(const char* pszPath, const char* pszWhat) noexcept {
    char szLine[1024];
    int nSize = std::snprintf(szLine, sizeof szLine, "zarn error log: %s %s; no error log is written\n",
                              pszPath, pszWhat);
    if (nSize < 0) return;
    if (static_cast<std::size_t>(nSize) >= sizeof szLine) {
        // A path too long for the line loses its end; the line still ends.
        nSize = static_cast<int>(sizeof szLine) - 1;
        szLine[nSize - 1] = '\n';
    }
    // Standard error may be a file at the file-size limit too.
    const zplat::FileSizeSignalScope fileSizeScope;
    (void)!::write(STDERR_FILENO, szLine, static_cast<std::size_t>(nSize));
}

}  // namespace

int OpenErrorLogFile(const char* pszPath) noexcept {
    // What is there already is looked at first, so that a device is not even opened; the look
    // after opening covers a file that changed in between.
    struct stat st {};
    if (::stat(pszPath, &st) == 0 && !S_ISREG(st.st_mode)) {
        SayRefused(pszPath, KindOf(st.st_mode));
        return -1;
    }
    // Without O_NONBLOCK, opening a FIFO for writing waits for a reader, for ever.
    const int fd = ::open(pszPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        char szReason[128];
        char szWhat[160];
        std::snprintf(szWhat, sizeof szWhat, "cannot be opened: %s",
                      strerror_r(errno, szReason, sizeof szReason));
        SayRefused(pszPath, szWhat);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        SayRefused(pszPath, KindOf(st.st_mode));
        ::close(fd);
        return -1;
    }
    const int nFlags = ::fcntl(fd, F_GETFL);
    if (nFlags >= 0) ::fcntl(fd, F_SETFL, nFlags & ~O_NONBLOCK);
    return fd;
}

std::string FileBehindLink(const std::string& strPath, int fd) {
    struct stat link {};
    if (::lstat(strPath.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return strPath;
    char szResolved[PATH_MAX];
    struct stat opened {};
    if (::realpath(strPath.c_str(), szResolved) == nullptr || ::fstat(fd, &opened) != 0 ||
        !PathNamesFile(szResolved, opened))
        return strPath;
    return szResolved;
}

}  // namespace zarn
