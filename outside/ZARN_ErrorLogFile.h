// ErrorLogFile: the error log's file. Entries are copied into a fixed ring of memory and written
// out from there by whoever flushes; the complete entries in the ring can be written at any
// instant, from a fatal-signal handler as well. The file is kept below its size cap by rotating
// to "<path>.1". Internal to the error log (ZARN_ErrorLog.h).
#pragma once

#include <sys/types.h>
#include <time.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "outside/ZARN_ErrorLogTimeStamp.h"

namespace zarn {

class ErrorLogFile {
public:
    static constexpr std::size_t kBufferSize = 256 * 1024;  // a power of two
    // Past this much waiting, the flush thread is asked to write at once.
    static constexpr std::size_t kUrgentSize = kBufferSize / 4;
    static constexpr std::int64_t kDefaultMaxBytes = 1024 * 1024;
    static constexpr std::int64_t kMinMaxBytes = 4 * 1024;

    struct AppendResult {
        bool bStored = false;
        // Whoever writes on time must look: the entry is the first one waiting, or what waits
        // has just passed kUrgentSize.
        bool bWake = false;
    };

    // Never destroyed: entries written from other static destructors still find the log.
    static ErrorLogFile& Instance();

    // Writes what waits and closes what is open, then opens strPath for appending. nMaxBytes
    // below the minimum is raised to it.
    bool Open(const std::string& strPath, std::int64_t nMaxBytes);
    bool Close();
    // Whether a file is open, read without the lock.
    bool IsOpen() const noexcept { return m_bOpen.load(std::memory_order_relaxed); }
    // Adds the line "<stamp of time> <level> <text>", with a newline unless text ends with one.
    // The caller writes to the file only when the ring is full; nothing is allocated unless the
    // line is longer than the ring, rotation included.
    AppendResult Append(const timespec& time, char cLevel, std::string_view text);
    // Whether complete entries wait to be written: false means that the next entry reports
    // bWake. Takes the lock.
    bool HasWaiting();
    // Whether what waits is past kUrgentSize, read without the lock.
    bool IsUrgent() const noexcept;
    // Writes every entry complete when it is called. Appending goes on meanwhile.
    void Flush();
    // The process is ending: writes what waits, and every later line at once.
    void FlushForExit();
    // Writes every complete entry not yet in the file, whatever this or another thread was
    // doing. Async-signal-safe: for the fatal-signal handler only. The cap is not looked at.
    void FlushFromSignal() noexcept;
    std::string Path();

    // Around fork: what waits is written first, so that parent and child do not both write it.
    void LockForFork();
    void UnlockAfterFork();

private:
    ErrorLogFile() = default;

    // One thread at a time writes to the file or changes its descriptor: it holds m_writerMutex
    // and its id is in m_nWriter, where a fatal-signal flush looks.
    void AcquireWriter();
    void ReleaseWriter() noexcept;
    // As the writer.
    void FlushAsWriter();
    void ReplaceDescriptorAsWriter(int fd);
    // As the writer: writes whole lines of the ring from m_nWritten to nEnd, or pLine (a line
    // outside the ring) when given, rotating before the file would pass the cap; a single line
    // longer than the cap gets a fresh file of its own.
    void WriteAsWriter(std::uint64_t nEnd, std::string_view line = {});
    void RotateAsWriter();
    int OpenFile(bool bTruncate, std::int64_t& nSize) const;

    std::mutex m_mutex;  // appending, opening and closing; taken before m_writerMutex
    std::mutex m_writerMutex;
    std::string m_strPath;       // changed under both locks
    std::string m_strOlderPath;  // "<path>.1", made once
    std::int64_t m_nMaxBytes = kDefaultMaxBytes;
    bool m_bWriteThrough = false;
    ErrorLogTimeStamp m_stamp;
    std::atomic<bool> m_bOpen{false};

    // What the fatal-signal flush reads: lock-free atomics and the ring's complete entries.
    // Positions count every byte ever put in the ring; byte n is at m_buffer[n % kBufferSize].
    std::atomic<int> m_fd{-1};
    std::atomic<pid_t> m_nWriter{0};             // thread id; 0: nobody
    std::atomic<std::uint64_t> m_nCommitted{0};  // end of the complete entries
    std::atomic<std::uint64_t> m_nWritten{0};    // end of what is in the file
    std::atomic<std::int64_t> m_nFileSize{0};
    // The write under way, from m_nWritten to m_nInFlightEnd, begun at file size
    // m_nInFlightStart on m_nInFlightFd (-1: none), so that a signal arriving during it on the
    // same thread learns from the file's size how much is written.
    std::atomic<int> m_nInFlightFd{-1};
    std::atomic<std::int64_t> m_nInFlightStart{0};
    std::atomic<std::uint64_t> m_nInFlightEnd{0};
    char m_buffer[kBufferSize];
};

}  // namespace zarn
