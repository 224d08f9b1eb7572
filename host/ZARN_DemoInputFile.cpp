/*
 * Reads a regular file whole into memory under a size cap. The file is opened first and then
 * examined through its descriptor, and only after its kind and size pass does the read loop start.
 * The loop does not rely on the reported size, so a file that grows meanwhile is still read to its
 * end or refused at the cap. The caller's text is replaced on success alone.
 */
#include "host/ZARN_DemoInputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

// A cap of 64 << 20 reads "64 MiB"; one that is no whole number of MiB is given in bytes.
std::string Size(std::size_t nBytes) {
    if (nBytes % (std::size_t{1} << 20) == 0) return std::to_string(nBytes >> 20) + " MiB";
    return std::to_string(nBytes) + " bytes";
}

// Closes the descriptor on each return path of the reader. Copying is barred because two owners
// would close the same number twice, perhaps after it had been reused.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

bool ZARN_DemoReadInputFile(const std::string& strPath, const char* pszWhat, std::string& strText,
                            std::string& strError, std::size_t nMaxBytes) {
    const std::string strFile = std::string(pszWhat) + " " + strPath;
    // Without O_NONBLOCK the open of a FIFO would wait for a writer.
    const FileDescriptor file(open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0) {
        strError = "cannot open the " + strFile + ": " + std::strerror(errno);
        return false;
    }
    struct stat status {};
    // Asking the descriptor, not the path, makes sure the file examined is the one read, even if
    // the path is replaced in between.
    if (fstat(file.Get(), &status) != 0) {
        strError = "cannot read the " + strFile + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        strError = "the " + strFile + " is " + KindOf(status.st_mode) + ", not a regular file";
        return false;
    }
    const std::string strTooLarge =
        "the " + strFile + " is larger than " + Size(nMaxBytes) + ", the most the demo reads of a file";
    // Refuses a file already too large before any buffer is allocated for it.
    if (static_cast<std::size_t>(status.st_size) > nMaxBytes) {
        strError = strTooLarge;
        return false;
    }
    // The file may grow after fstat: one byte more than the cap is read to tell.
    std::string strBytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t nRead = 0;
    for (;;) {
        if (nRead == strBytes.size()) {
            // A full buffer longer than the cap proves that the file holds at least one byte too
            // many.
            if (strBytes.size() > nMaxBytes) {
                strError = strTooLarge;
                return false;
            }
            // Doubles, but never beyond the cap plus one: with a cap of 100 and a reported size of
            // 40 the buffer goes 41, 82, 101.
            strBytes.resize(std::min(strBytes.size() * 2, nMaxBytes + 1));
        }
        const ssize_t n = read(file.Get(), strBytes.data() + nRead, strBytes.size() - nRead);
        // A signal interrupted the read before any byte arrived, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            strError = "cannot read the " + strFile + ": " + std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        nRead += static_cast<std::size_t>(n);
    }
    // Cuts off the zero bytes that the reads did not fill.
    strBytes.resize(nRead);
    strText = std::move(strBytes);
    return true;
}
