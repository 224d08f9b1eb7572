#include "platform/files/CReplacingStdioFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/files/HostPath.h"

namespace {

constexpr std::size_t kNameMax = 255;  // the longest name of a folder entry, in bytes
constexpr std::size_t kRandomLength = 8;
constexpr char kSuffix[] = ".tmp";
constexpr int kTries = 64;

// Closes fd and keeps errno as it was before.
void CloseKeepingErrno(int fd) {
    const int nError = errno;
    ::close(fd);
    errno = nError;
}

// Eight letters and digits, from the kernel's random source, else from the clock and a counter;
// either way the exclusive creation decides, and a name in use is only tried again.
std::string RandomLetters() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char abBytes[kRandomLength] = {};
    if (getrandom(abBytes, sizeof abBytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof abBytes)) {
        static std::atomic<std::uint64_t> counter{0};
        std::uint64_t nMix =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL) ^ (static_cast<std::uint64_t>(getpid()) << 32);
        for (unsigned char& b : abBytes) {
            nMix ^= nMix >> 29;
            nMix *= 0xBF58476D1CE4E5B9ULL;
            b = static_cast<unsigned char>(nMix >> 56);
        }
    }
    std::string letters;
    for (const unsigned char b : abBytes) letters += kAlphabet[b % (sizeof kAlphabet - 1)];
    return letters;
}

std::string TemporaryName(const std::string& strTarget) {
    const std::size_t nRoom = kNameMax - 2 - kRandomLength - (sizeof kSuffix - 1);
    return "." + strTarget.substr(0, nRoom) + "." + RandomLetters() + kSuffix;
}

// What the target's name holds: true for nothing (bExisting false) or a regular file the process
// may write (its permission bits in nMode); false with errno set for anything else.
bool CheckTarget(int nFolderFd, const std::string& strTarget, bool& bExisting, mode_t& nMode) {
    struct stat info {};
    if (fstatat(nFolderFd, strTarget.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        bExisting = false;
        return errno == ENOENT;
    }
    if (!S_ISREG(info.st_mode)) {
        errno = EACCES;
        return false;
    }
    // Opened for writing to learn whether the process may write it; nothing is written, and
    // neither a link nor a pipe put there meanwhile is followed or waited for.
    const int fd =
        openat(nFolderFd, strTarget.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENXIO || errno == EISDIR) errno = EACCES;
        return false;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EACCES;
        return false;
    }
    ::close(fd);
    bExisting = true;
    nMode = info.st_mode & 0777;
    return true;
}

// The temporary file, made exclusively in the folder: its descriptor, or -1 with errno set.
int CreateTemporary(int nFolderFd, const std::string& strTarget, bool bExisting, mode_t nMode,
                    std::string& strTemporary) {
    for (int nTry = 0; nTry < kTries; ++nTry) {
        strTemporary = TemporaryName(strTarget);
        const int fd =
            openat(nFolderFd, strTemporary.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, bExisting ? 0600 : 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // The rights are set on the descriptor, past the umask, before anything is written.
        if (bExisting && fchmod(fd, nMode) != 0) {
            const int nError = errno;
            ::close(fd);
            unlinkat(nFolderFd, strTemporary.c_str(), 0);
            errno = nError;
            return -1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

int FlushToDisk(int fd) {
    int nResult = 0;
    do {
        nResult = fsync(fd);
    } while (nResult != 0 && errno == EINTR);
    return nResult;
}

}  // namespace

CReplacingStdioFile::~CReplacingStdioFile() {
    Abort();
}

BOOL CReplacingStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags) {
    Abort();
    if (lpszFileName == nullptr || (nOpenFlags & (modeWrite | modeReadWrite)) != modeWrite ||
        (nOpenFlags & modeCreate) == 0 || (nOpenFlags & modeNoTruncate) != 0) {
        errno = EINVAL;
        return FALSE;
    }
    const std::optional<std::string> path = zplat::MapHostPath(lpszFileName);
    if (!path) return FALSE;
    const std::size_t nSlash = path->rfind('/');
    const std::string strFolder = nSlash == std::string::npos ? "."
                                  : nSlash == 0               ? "/"
                                                              : path->substr(0, nSlash);
    std::string strTarget = nSlash == std::string::npos ? *path : path->substr(nSlash + 1);
    if (strTarget.empty() || strTarget == "." || strTarget == "..") {
        errno = EACCES;  // the path names a folder
        return FALSE;
    }

    // The folder is held from here on, so that every later step works in this one folder,
    // whatever becomes of its path meanwhile.
    const int nFolderFd = ::open(strFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (nFolderFd < 0) return FALSE;
    bool bExisting = false;
    mode_t nMode = 0;
    std::string strTemporary;
    const int fd = CheckTarget(nFolderFd, strTarget, bExisting, nMode)
                       ? CreateTemporary(nFolderFd, strTarget, bExisting, nMode, strTemporary)
                       : -1;
    if (fd < 0) {
        CloseKeepingErrno(nFolderFd);
        return FALSE;
    }
    m_nFolderFd = nFolderFd;
    m_strTarget = std::move(strTarget);
    m_strTemporary = std::move(strTemporary);
    Attach(fd);
    StartWriting(nOpenFlags);
    return TRUE;
}

void CReplacingStdioFile::Close() {
    if (IsOpen()) Commit();
}

BOOL CReplacingStdioFile::Commit() {
    if (!IsOpen()) {
        errno = EBADF;
        return FALSE;
    }
    int nError = WriteError();
    const int fd = Detach();
    if (nError == 0 && FlushToDisk(fd) != 0) nError = errno;
    // After a good flush an interrupted close has lost nothing; the descriptor is gone anyway.
    if (::close(fd) != 0 && nError == 0 && errno != EINTR) nError = errno;
    if (nError == 0) {
        // Checked once more right before the rename, which itself never follows a link: a link
        // or a folder put at the name meanwhile stays, and the new file is not put in its place.
        struct stat info {};
        if (fstatat(m_nFolderFd, m_strTarget.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            if (!S_ISREG(info.st_mode)) nError = EACCES;
        } else if (errno != ENOENT) {
            nError = errno;
        }
    }
    if (nError == 0 && renameat(m_nFolderFd, m_strTemporary.c_str(), m_nFolderFd, m_strTarget.c_str()) != 0)
        nError = errno;
    if (nError != 0) unlinkat(m_nFolderFd, m_strTemporary.c_str(), 0);
    ::close(m_nFolderFd);
    m_nFolderFd = -1;
    m_strTarget.clear();
    m_strTemporary.clear();
    if (nError != 0) {
        errno = nError;
        return FALSE;
    }
    return TRUE;
}

void CReplacingStdioFile::Abort() {
    if (m_nFolderFd < 0) return;
    const int nError = errno;
    const int fd = Detach();
    if (fd >= 0) ::close(fd);
    unlinkat(m_nFolderFd, m_strTemporary.c_str(), 0);
    ::close(m_nFolderFd);
    m_nFolderFd = -1;
    m_strTarget.clear();
    m_strTemporary.clear();
    errno = nError;
}
