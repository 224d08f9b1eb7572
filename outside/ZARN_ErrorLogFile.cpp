#include "outside/detail/ZARN_ErrorLogFile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <thread>

#include "outside/detail/ZARN_ErrorLogOpening.h"
#include "outside/detail/ZARN_ErrorLogSharing.h"
#include "platform/files/FileSizeSignalScope.h"

namespace zarn {

namespace {

static_assert((ErrorLogFile::kBufferSize & (ErrorLogFile::kBufferSize - 1)) == 0);
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free &&
                  std::atomic<std::uint64_t>::is_always_lock_free &&
                  std::atomic<std::int64_t>::is_always_lock_free,
              "the fatal-signal flush reads these without a lock");

// How long a fatal signal waits for another thread's write to end before it writes anyway.
constexpr std::int64_t kSignalWaitNanos = 1'000'000'000;

pid_t CurrentThreadId() noexcept {
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

std::int64_t MonotonicNanos() noexcept {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// How much of the bytes went in; fewer when the file would take no more (errno tells why: a full
// disk, or EFBIG past the process's file-size limit), which loses the rest, never the process.
std::size_t WriteAll(int fd, const char* pBytes, std::size_t nSize) noexcept {
    std::size_t nDone = 0;
    while (nDone < nSize) {
        const ssize_t nWritten = ::write(fd, pBytes + nDone, nSize - nDone);
        if (nWritten < 0 && errno == EINTR) continue;
        if (nWritten < 0) break;
        if (nWritten == 0) {
            errno = ENOSPC;
            break;
        }
        nDone += static_cast<std::size_t>(nWritten);
    }
    return nDone;
}

// Bytes in at most two pieces, as a stretch of the ring is.
struct Bytes {
    const char* p1 = nullptr;
    std::size_t n1 = 0;
    const char* p2 = nullptr;
    std::size_t n2 = 0;

    std::size_t Size() const noexcept { return n1 + n2; }

    // The length up to the last newline among the first nLimit bytes; 0 when there is none.
    std::size_t WholeLinesWithin(std::size_t nLimit) const noexcept {
        if (nLimit > n1 && n2 > 0) {
            if (const void* pFound = ::memrchr(p2, '\n', std::min(nLimit - n1, n2)))
                return n1 + static_cast<std::size_t>(static_cast<const char*>(pFound) - p2) + 1;
        }
        if (n1 > 0) {
            if (const void* pFound = ::memrchr(p1, '\n', std::min(nLimit, n1)))
                return static_cast<std::size_t>(static_cast<const char*>(pFound) - p1) + 1;
        }
        return 0;
    }

    // The length up to the first newline; all of it when there is none.
    std::size_t FirstLine() const noexcept {
        if (n1 > 0) {
            if (const void* pFound = std::memchr(p1, '\n', n1))
                return static_cast<std::size_t>(static_cast<const char*>(pFound) - p1) + 1;
        }
        if (n2 > 0) {
            if (const void* pFound = std::memchr(p2, '\n', n2))
                return n1 + static_cast<std::size_t>(static_cast<const char*>(pFound) - p2) + 1;
        }
        return Size();
    }

    // How much of the first nSize bytes went in (WriteAll).
    std::size_t WriteFirst(int fd, std::size_t nSize) const noexcept {
        const std::size_t nFirst = std::min(nSize, n1);
        const std::size_t nDone = WriteAll(fd, p1, nFirst);
        if (nDone < nFirst || nSize <= n1) return nDone;
        return nDone + WriteAll(fd, p2, nSize - n1);
    }

    // The length up to the end of the line that byte nAt is in; the first line for byte 0.
    std::size_t ToEndOfLineAt(std::size_t nAt) const noexcept {
        Bytes rest = *this;
        rest.DropFirst(nAt);
        return nAt + rest.FirstLine();
    }

    void DropFirst(std::size_t nSize) noexcept {
        if (nSize < n1) {
            p1 += nSize;
            n1 -= nSize;
            return;
        }
        nSize -= n1;
        p1 = p2 + nSize;
        n1 = n2 - nSize;
        p2 = nullptr;
        n2 = 0;
    }
};

Bytes RingBytes(const char* pRing, std::uint64_t nBegin, std::uint64_t nEnd) noexcept {
    const auto nOffset = static_cast<std::size_t>(nBegin % ErrorLogFile::kBufferSize);
    const auto nSize = static_cast<std::size_t>(nEnd - nBegin);
    Bytes bytes;
    bytes.p1 = pRing + nOffset;
    bytes.n1 = std::min(nSize, ErrorLogFile::kBufferSize - nOffset);
    bytes.p2 = pRing;
    bytes.n2 = nSize - bytes.n1;
    return bytes;
}

void CopyIntoRing(char* pRing, std::uint64_t nAt, const char* pBytes, std::size_t nSize) noexcept {
    const auto nOffset = static_cast<std::size_t>(nAt % ErrorLogFile::kBufferSize);
    const std::size_t nFirst = std::min(nSize, ErrorLogFile::kBufferSize - nOffset);
    std::memcpy(pRing + nOffset, pBytes, nFirst);
    if (nSize > nFirst) std::memcpy(pRing, pBytes + nFirst, nSize - nFirst);
}

// A printable level as its character, any other as its number: 0 writes "0".
std::size_t WriteLevel(char cLevel, char* pOut) noexcept {
    const auto ucLevel = static_cast<unsigned char>(cLevel);
    if (ucLevel > 0x20 && ucLevel < 0x7F) {
        pOut[0] = cLevel;
        return 1;
    }
    char szDigits[3];
    std::size_t nDigits = 0;
    unsigned nValue = ucLevel;
    do {
        szDigits[nDigits++] = static_cast<char>('0' + nValue % 10);
        nValue /= 10;
    } while (nValue != 0);
    for (std::size_t i = 0; i < nDigits; ++i) pOut[i] = szDigits[nDigits - 1 - i];
    return nDigits;
}

}  // namespace

ErrorLogFile& ErrorLogFile::Instance() {
    alignas(ErrorLogFile) static unsigned char storage[sizeof(ErrorLogFile)];
    static ErrorLogFile* const pLog = new (storage) ErrorLogFile;
    return *pLog;
}

void ErrorLogFile::AcquireWriter() {
    m_writerMutex.lock();
    const pid_t nSelf = CurrentThreadId();
    for (;;) {
        pid_t nNobody = 0;
        if (m_nWriter.compare_exchange_weak(nNobody, nSelf)) return;
        std::this_thread::yield();  // a fatal-signal flush holds it: the process is ending
    }
}

void ErrorLogFile::ReleaseWriter() noexcept {
    m_nWriter.store(0);
    m_writerMutex.unlock();
}

bool ErrorLogFile::Open(const std::string& strPath, std::int64_t nMaxBytes) {
    std::lock_guard lock(m_mutex);
    AcquireWriter();
    FlushAsWriter();
    const int fd = OpenErrorLogFile(strPath.c_str());
    ReplaceDescriptorAsWriter(fd);
    m_nUnwritten = 0;
    m_nMaxBytes = std::max(nMaxBytes, kMinMaxBytes);
    if (fd >= 0) {
        m_strPath = strPath;
        m_strFilePath = FileBehindLink(strPath, fd);
        m_strOlderPath = m_strFilePath + ".1";
    } else {
        m_strPath.clear();
        m_strFilePath.clear();
        m_strOlderPath.clear();
    }
    ReleaseWriter();
    m_bOpen.store(fd >= 0);
    return fd >= 0;
}

void ErrorLogFile::ReplaceDescriptorAsWriter(int fd) {
    const int nOld = m_fd.exchange(fd);
    if (nOld >= 0) ::close(nOld);
}

bool ErrorLogFile::Close() {
    std::lock_guard lock(m_mutex);
    if (m_fd.load() < 0) return false;
    AcquireWriter();
    FlushAsWriter();
    ReplaceDescriptorAsWriter(-1);
    m_strPath.clear();
    m_strFilePath.clear();
    m_strOlderPath.clear();
    ReleaseWriter();
    m_bOpen.store(false);
    return true;
}

ErrorLogFile::AppendResult ErrorLogFile::Append(const timespec& time, char cLevel, std::string_view text) {
    if (!IsOpen()) return {};
    char szHead[ErrorLogTimeStamp::kMaxSize + 8];
    std::lock_guard lock(m_mutex);
    if (m_fd.load(std::memory_order_relaxed) < 0) return {};
    std::size_t nHead = m_stamp.Write(time, szHead);
    szHead[nHead++] = ' ';
    nHead += WriteLevel(cLevel, szHead + nHead);
    szHead[nHead++] = ' ';
    const bool bNewline = text.empty() || text.back() != '\n';
    const std::size_t nLine = nHead + text.size() + (bNewline ? 1 : 0);

    if (nLine > kBufferSize) {
        std::string strLine(szHead, nHead);
        strLine.append(text);
        if (bNewline) strLine.push_back('\n');
        AcquireWriter();
        FlushAsWriter();
        WriteAsWriter(m_nWritten.load(), strLine);
        ReleaseWriter();
        return {true, false};
    }

    const std::uint64_t nCommitted = m_nCommitted.load(std::memory_order_relaxed);
    std::uint64_t nWritten = m_nWritten.load(std::memory_order_acquire);
    if (nCommitted + nLine - nWritten > kBufferSize) {
        // The ring is full. Once the writer of the moment is done there may be room again;
        // if there is not, nobody is writing, and this thread writes.
        AcquireWriter();
        if (nCommitted + nLine - m_nWritten.load() > kBufferSize) FlushAsWriter();
        ReleaseWriter();
        nWritten = m_nWritten.load(std::memory_order_acquire);
    }
    // The bytes go where no writer reads: past the complete entries, before what is written.
    CopyIntoRing(m_buffer, nCommitted, szHead, nHead);
    CopyIntoRing(m_buffer, nCommitted + nHead, text.data(), text.size());
    if (bNewline) CopyIntoRing(m_buffer, nCommitted + nLine - 1, "\n", 1);
    // Only now does the entry count: a signal arriving while it was copied does not see it.
    m_nCommitted.store(nCommitted + nLine, std::memory_order_release);
    if (m_bWriteThrough) {
        AcquireWriter();
        FlushAsWriter();
        ReleaseWriter();
        return {true, false};
    }
    const std::uint64_t nWaitingBefore = nCommitted - nWritten;
    const bool bWake =
        nWaitingBefore == 0 || (nWaitingBefore < kUrgentSize && nWaitingBefore + nLine >= kUrgentSize);
    return {true, bWake};
}

bool ErrorLogFile::HasWaiting() {
    // Under the lock: an entry appended after this looks, sees what is written by now, and
    // knows whether it is the first to wait.
    std::lock_guard lock(m_mutex);
    return m_nCommitted.load() > m_nWritten.load();
}

bool ErrorLogFile::IsUrgent() const noexcept {
    const std::uint64_t nWritten = m_nWritten.load();
    const std::uint64_t nCommitted = m_nCommitted.load();
    return nCommitted > nWritten && nCommitted - nWritten >= kUrgentSize;
}

void ErrorLogFile::Flush() {
    AcquireWriter();
    FlushAsWriter();
    ReleaseWriter();
}

void ErrorLogFile::FlushAsWriter() {
    const std::uint64_t nCommitted = m_nCommitted.load(std::memory_order_acquire);
    if (nCommitted > m_nWritten.load()) WriteAsWriter(nCommitted);
}

void ErrorLogFile::FlushForExit() {
    std::lock_guard lock(m_mutex);
    AcquireWriter();
    FlushAsWriter();
    // Nothing of the log stays on the heap once the process is gone.
    std::string().swap(m_strPath);
    std::string().swap(m_strFilePath);
    std::string().swap(m_strOlderPath);
    ReleaseWriter();
    m_bWriteThrough = true;
}

std::string ErrorLogFile::Path() {
    std::lock_guard lock(m_mutex);
    return m_fd.load() >= 0 ? m_strPath : std::string();
}

void ErrorLogFile::WriteAsWriter(std::uint64_t nEnd, std::string_view line) {
    const bool bFromRing = line.empty();
    Bytes bytes;
    if (bFromRing) {
        bytes = RingBytes(m_buffer, m_nWritten.load(), nEnd);
    } else {
        bytes.p1 = line.data();
        bytes.n1 = line.size();
    }
    // A write past the process's file-size limit fails with EFBIG instead of ending the host with
    // SIGXFSZ; the signal it raised goes with the scope.
    const zplat::FileSizeSignalScope fileSizeScope;
    while (bytes.Size() > 0) {
        std::int64_t nFileSize = 0;
        const int fd = LockFileAsWriter(nFileSize);
        if (fd < 0) break;
        const std::int64_t nRoom = m_nMaxBytes - nFileSize - m_nUnwritten;
        std::size_t nTake = 0;
        if (static_cast<std::int64_t>(bytes.Size()) <= nRoom) {
            nTake = bytes.Size();
        } else if (nRoom > 0) {
            nTake = bytes.WholeLinesWithin(static_cast<std::size_t>(nRoom));
        }
        if (nTake == 0) {
            // After the exit flush the path is released: the few last lines need no rotation.
            if (nFileSize > 0 && !m_strFilePath.empty() && RotateAsWriter(fd)) continue;
            nTake = bytes.FirstLine();
        }
        const std::uint64_t nWritten = m_nWritten.load();
        if (bFromRing) {
            m_nInFlightStart.store(nFileSize);
            m_nInFlightEnd.store(nWritten + nTake);
            m_nInFlightFd.store(fd);
        }
        const std::size_t nDone = bytes.WriteFirst(fd, nTake);
        std::size_t nGone = nTake;
        if (nDone < nTake) {
            if (errno == EFBIG) {
                // The file can grow no more in this process: the entry the limit stopped is lost
                // (cut short, or left out when it had not begun), and the rest goes to a new file.
                nGone = bytes.ToEndOfLineAt(nDone);
                m_nUnwritten = m_nMaxBytes;
            } else {
                // A full disk: the entries are lost, and count towards the cap all the same.
                m_nUnwritten += static_cast<std::int64_t>(nTake - nDone);
            }
        }
        UnlockLogFile(fd);
        if (bFromRing) {
            m_nWritten.store(nWritten + nGone);
            m_nInFlightFd.store(-1);
        }
        bytes.DropFirst(nGone);
    }
    // Entries the file could not take are dropped, so that the ring never stays full.
    if (bFromRing) m_nWritten.store(nEnd);
}

int ErrorLogFile::LockFileAsWriter(std::int64_t& nSize) {
    for (;;) {
        const int fd = m_fd.load();
        if (fd < 0) return -1;
        LockLogFile(fd);
        struct stat st {};
        const bool bKnown = ::fstat(fd, &st) == 0;
        // Once the exit flush has released the path, the few last lines go where the log was.
        if (!bKnown || m_strFilePath.empty() || PathNamesFile(m_strFilePath.c_str(), st)) {
            nSize = bKnown ? static_cast<std::int64_t>(st.st_size) : 0;
            return fd;
        }
        UnlockLogFile(fd);
        if (!ReopenAsWriter()) return -1;
    }
}

bool ErrorLogFile::ReopenAsWriter() {
    const int fd = OpenErrorLogFile(m_strFilePath.c_str());
    ReplaceDescriptorAsWriter(fd);
    m_nUnwritten = 0;
    if (fd < 0) m_bOpen.store(false);
    return fd >= 0;
}

bool ErrorLogFile::RotateAsWriter(int fd) {
    // The older rotation goes first: renaming over it would make the file system write the
    // renamed file out at once. The file is renamed while open, so its descriptor stays valid
    // for a signal until the new one takes its place. Another process that waits for the lock
    // finds the path naming the new file, and opens it. Should the rename fail, the file starts
    // over all the same, so the log stays bounded.
    ::unlink(m_strOlderPath.c_str());
    if (std::rename(m_strFilePath.c_str(), m_strOlderPath.c_str()) != 0) {
        if (::ftruncate(fd, 0) != 0) return false;
        m_nUnwritten = 0;
        UnlockLogFile(fd);
        return true;
    }
    // Closing the old descriptor lets its lock go.
    ReopenAsWriter();
    return true;
}

void ErrorLogFile::FlushFromSignal() noexcept {
    const pid_t nSelf = CurrentThreadId();
    bool bHeld = false;
    // This thread may itself be the writer, interrupted: then there is nobody to wait for.
    if (m_nWriter.load() != nSelf) {
        const std::int64_t nGiveUp = MonotonicNanos() + kSignalWaitNanos;
        do {
            pid_t nNobody = 0;
            bHeld = m_nWriter.compare_exchange_strong(nNobody, nSelf);
            // A moment asleep between tries, so that the writer gets the processor: a spinning
            // waiter can starve it where threads take turns (one core, or a checker that runs
            // one thread at a time), and then the wait gives up on a writer that was only slow.
            // poll is safe in a signal handler.
            if (!bHeld) ::poll(nullptr, 0, 1);
        } while (!bHeld && MonotonicNanos() < nGiveUp);
    }
    const int fd = m_fd.load();
    if (fd >= 0) {
        std::uint64_t nWritten = m_nWritten.load();
        const std::uint64_t nCommitted = m_nCommitted.load();
        const int nInFlightFd = m_nInFlightFd.load();
        const std::uint64_t nInFlightEnd = m_nInFlightEnd.load();
        if (!bHeld && nInFlightFd >= 0 && nInFlightEnd > nWritten) {
            // What of the interrupted write reached the file is written.
            struct stat st {};
            if (::fstat(nInFlightFd, &st) == 0) {
                const std::int64_t nDone = st.st_size - m_nInFlightStart.load();
                if (nDone > 0)
                    nWritten += std::min(static_cast<std::uint64_t>(nDone), nInFlightEnd - nWritten);
            }
        }
        if (nCommitted > nWritten) {
            // Without the file's lock, which another process may hold for ever as this one ends.
            const Bytes bytes = RingBytes(m_buffer, nWritten, nCommitted);
            bytes.WriteFirst(fd, bytes.Size());
            m_nWritten.store(nCommitted);
        }
    }
    if (bHeld) m_nWriter.store(0);
}

void ErrorLogFile::LockForFork() {
    m_mutex.lock();
    AcquireWriter();
    FlushAsWriter();
}

void ErrorLogFile::UnlockAfterFork() {
    ReleaseWriter();
    m_mutex.unlock();
}

}  // namespace zarn
