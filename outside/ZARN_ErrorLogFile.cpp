#include "outside/ZARN_ErrorLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>

namespace zarn {

namespace {

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t nWritten = ::write(fd, bytes.data(), bytes.size());
        if (nWritten < 0 && errno == EINTR) continue;
        if (nWritten <= 0) return;  // a full disk loses the entry, never the process
        bytes.remove_prefix(static_cast<std::size_t>(nWritten));
    }
}

}  // namespace

ErrorLogFile& ErrorLogFile::Instance() {
    alignas(ErrorLogFile) static unsigned char storage[sizeof(ErrorLogFile)];
    static ErrorLogFile* const pLog = new (storage) ErrorLogFile;
    return *pLog;
}

bool ErrorLogFile::Open(const std::string& strPath, std::int64_t nMaxBytes) {
    std::lock_guard lock(m_mutex);
    if (m_fd >= 0) {
        FlushLocked();
        ::close(m_fd);
        m_fd = -1;
    }
    m_strPath = strPath;
    m_nMaxBytes = std::max(nMaxBytes, kMinMaxBytes);
    OpenFileLocked(false);
    if (m_fd < 0) m_strPath.clear();
    return m_fd >= 0;
}

void ErrorLogFile::OpenFileLocked(bool bTruncate) {
    const int nFlags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (bTruncate ? O_TRUNC : 0);
    m_fd = ::open(m_strPath.c_str(), nFlags, 0666);
    m_nFileSize = 0;
    struct stat st {};
    if (m_fd >= 0 && ::fstat(m_fd, &st) == 0) m_nFileSize = st.st_size;
}

bool ErrorLogFile::Close() {
    std::lock_guard lock(m_mutex);
    if (m_fd < 0) return false;
    FlushLocked();
    ::close(m_fd);
    m_fd = -1;
    m_strPath.clear();
    return true;
}

bool ErrorLogFile::Append(std::string_view line) {
    std::lock_guard lock(m_mutex);
    if (m_fd < 0) return false;
    if (m_bWriteThrough) {
        WriteLocked(line);
        return true;
    }
    m_buffer.append(line);
    if (m_buffer.size() > kBufferLimit) FlushLocked();
    return true;
}

void ErrorLogFile::Flush() {
    std::lock_guard lock(m_mutex);
    FlushLocked();
}

void ErrorLogFile::FlushForExit() {
    std::lock_guard lock(m_mutex);
    FlushLocked();
    m_bWriteThrough = true;
    // Nothing of the log stays on the heap once the process is gone.
    std::string().swap(m_buffer);
    std::string().swap(m_strPath);
}

std::string ErrorLogFile::Path() {
    std::lock_guard lock(m_mutex);
    return m_fd >= 0 ? m_strPath : std::string();
}

void ErrorLogFile::FlushLocked() {
    if (m_fd >= 0 && !m_buffer.empty()) WriteLocked(m_buffer);
    m_buffer.clear();
}

void ErrorLogFile::WriteLocked(std::string_view chunk) {
    while (!chunk.empty() && m_fd >= 0) {
        const std::int64_t nRoom = m_nMaxBytes - m_nFileSize;
        std::size_t nTake = 0;
        if (static_cast<std::int64_t>(chunk.size()) <= nRoom) {
            nTake = chunk.size();
        } else if (nRoom > 0) {
            const std::size_t nLastNewline = chunk.rfind('\n', static_cast<std::size_t>(nRoom - 1));
            nTake = nLastNewline == std::string_view::npos ? 0 : nLastNewline + 1;
        }
        if (nTake == 0) {
            // After the exit flush the path is released: the few last lines need no rotation.
            if (m_nFileSize > 0 && !m_strPath.empty()) {
                RotateLocked();
                continue;
            }
            const std::size_t nNewline = chunk.find('\n');
            nTake = nNewline == std::string_view::npos ? chunk.size() : nNewline + 1;
        }
        WriteAll(m_fd, chunk.substr(0, nTake));
        m_nFileSize += static_cast<std::int64_t>(nTake);
        chunk.remove_prefix(nTake);
    }
}

void ErrorLogFile::RotateLocked() {
    ::close(m_fd);
    m_fd = -1;
    // The older rotation is replaced; should the rename fail, the file starts over all the
    // same, so the log stays bounded.
    std::rename(m_strPath.c_str(), (m_strPath + ".1").c_str());
    OpenFileLocked(true);
}

}  // namespace zarn
