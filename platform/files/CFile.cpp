#include "platform/files/CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/files/FileSizeSignalScope.h"
#include "platform/files/HostPath.h"

CFile::~CFile() {
    Close();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags) {
    // Closing comes before any check, so even a call refused for its arguments ends the earlier
    // file.
    Close();
    if (lpszFileName == nullptr) {
        errno = EINVAL;
        return FALSE;
    }
    const std::optional<std::string> path = zplat::MapHostPath(lpszFileName);
    if (!path) return FALSE;

    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // modeWrite and modeReadWrite together give 3, which matches no case and is refused with
    // EINVAL.
    switch (nOpenFlags & (modeWrite | modeReadWrite)) {
        case modeRead:
            flags |= O_RDONLY;
            break;
        case modeWrite:
            flags |= O_WRONLY;
            break;
        case modeReadWrite:
            flags |= O_RDWR;
            break;
        default:
            errno = EINVAL;
            return FALSE;
    }
    if ((nOpenFlags & modeCreate) != 0) {
        flags |= O_CREAT;
        if ((nOpenFlags & modeNoTruncate) == 0) flags |= O_TRUNC;
    }

    // Not blocking while opening, so that a pipe in the folder can't hold the caller up.
    const int fd = ::open(path->c_str(), flags, 0666);
    if (fd < 0) {
        // A folder is refused alike whether it was to be read or written.
        if (errno == EISDIR) errno = EACCES;
        return FALSE;
    }
    struct stat info {};
    // The kind is asked of the open descriptor, not of the path, so the answer concerns the very
    // file that will be used.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EACCES;
        return FALSE;
    }
    // O_NONBLOCK was wanted only for opening; the other status flags are kept.
    const int status = fcntl(fd, F_GETFL);
    if (status == -1 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
        // close may change errno, so the fcntl error is saved across it.
        const int error = errno;
        ::close(fd);
        errno = error;
        return FALSE;
    }
    m_nFd = fd;
    return TRUE;
}

ULONGLONG CFile::GetLength() const {
    struct stat info {};
    if (!IsOpen() || fstat(m_nFd, &info) != 0) return 0;
    return static_cast<ULONGLONG>(info.st_size);
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (!IsOpen() || lpBuf == nullptr) return 0;
    auto* pBytes = static_cast<char*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nCount) {
        const ssize_t nRead = ::read(m_nFd, pBytes + nDone, nCount - nDone);
        if (nRead < 0 && errno == EINTR) continue;
        // Zero is the end of the file and a negative count an error; bytes read before either
        // still count in the result.
        if (nRead <= 0) break;
        nDone += static_cast<UINT>(nRead);
    }
    return nDone;
}

void CFile::Close() {
    if (!IsOpen()) return;
    // The descriptor is gone after close even when it reports an error; nothing to retry.
    ::close(m_nFd);
    m_nFd = -1;
}

void CFile::Attach(int nFd) {
    CFile::Close();
    m_nFd = nFd;
}

int CFile::Detach() {
    const int nFd = m_nFd;
    m_nFd = -1;
    return nFd;
}

bool CFile::WriteAll(const char* pBytes, std::size_t nBytes) {
    if (!IsOpen()) {
        errno = EBADF;
        return false;
    }
    // Past the process's file-size limit a write fails (EFBIG) like one on a full disk.
    const zplat::FileSizeSignalScope noFileSizeSignal;
    while (nBytes > 0) {
        const ssize_t nWritten = ::write(m_nFd, pBytes, nBytes);
        if (nWritten < 0 && errno == EINTR) continue;
        if (nWritten <= 0) {
            if (nWritten == 0) errno = EIO;  // took nothing and said nothing
            return false;
        }
        pBytes += nWritten;
        nBytes -= static_cast<std::size_t>(nWritten);
    }
    return true;
}
