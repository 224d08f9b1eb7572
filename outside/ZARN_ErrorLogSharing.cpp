#include "outside/detail/ZARN_ErrorLogSharing.h"

#include <fcntl.h>

#include <cerrno>

namespace zarn {

namespace {

bool SetLock(int fd, short nType, int nCommand) noexcept {
    struct flock lock {};
    lock.l_type = nType;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // the whole file, however long it grows
    for (;;) {
        if (::fcntl(fd, nCommand, &lock) == 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace

bool LockLogFile(int fd) noexcept {
    // A process-owned lock (not flock, not an open-file-description lock): a parent and the
    // child it forked share the descriptor, and must still wait for each other.
    return SetLock(fd, F_WRLCK, F_SETLKW);
}

void UnlockLogFile(int fd) noexcept {
    SetLock(fd, F_UNLCK, F_SETLK);
}

bool PathNamesFile(const char* pszPath, const struct stat& openFile) noexcept {
    struct stat st {};
    if (::stat(pszPath, &st) != 0) return errno != ENOENT && errno != ENOTDIR;
    return st.st_dev == openFile.st_dev && st.st_ino == openFile.st_ino;
}

}  // namespace zarn
