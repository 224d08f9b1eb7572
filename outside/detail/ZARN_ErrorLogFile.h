// ErrorLogFile: the error log's file. Entries are copied into a fixed ring of memory and written
// out from there by whoever flushes; the complete entries in the ring can be written at any
// instant, from a fatal-signal handler as well. The file is kept below its size cap by rotating
// to "<path>.1", and may be shared with other processes (ZARN_ErrorLogSharing.h). A write that
// the disk or the process's file-size limit stops is an error the log handles, never a signal
// that ends the host. Internal to the error log (ZARN_ErrorLog.h).
#pragma once

#include <sys/types.h>
#include <time.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "outside/detail/ZARN_ErrorLogTimeStamp.h"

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

    // Writes what waits and closes what is open, then opens strPath for appending: a regular
    // file, or a new one (ZARN_ErrorLogOpening.h). nMaxBytes below the minimum is raised to it.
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
    // As the writer: locks the file that the path names, opening the path again first when it
    // names another file or none (another process rotated it, or somebody removed it). Returns
    // the locked descriptor and the file's size, or -1 when no file is open any more.
    int LockFileAsWriter(std::int64_t& nSize);
    // As the writer, holding the lock on fd, the file the path names: moves it to "<path>.1"
    // and opens a new one (the lock goes with the old descriptor), or empties it when it cannot
    // be moved. False, the lock still held, when neither could be done.
    bool RotateAsWriter(int fd);
    // As the writer: the path's file takes the place of the open one; false when it cannot be
    // opened, and the log is closed then.
    bool ReopenAsWriter();

    std::mutex m_mutex;  // appending, opening and closing; taken before m_writerMutex
    std::mutex m_writerMutex;
    std::string m_strPath;       // changed under both locks
    std::string m_strFilePath;   // the file's path: m_strPath, or the file its link names
    std::string m_strOlderPath;  // "<file's path>.1", made once
    std::int64_t m_nMaxBytes = kDefaultMaxBytes;
    bool m_bWriteThrough = false;
    // Bytes meant for the open file that it did not take (a full disk), counted towards its cap
    // all the same, so that the log still rotates; a file the file-size limit stopped counts
    // as full. Only this process's: the writer's.
    std::int64_t m_nUnwritten = 0;
    ErrorLogTimeStamp m_stamp;
    std::atomic<bool> m_bOpen{false};

    // What the fatal-signal flush reads: lock-free atomics and the ring's complete entries.
    // Positions count every byte ever put in the ring; byte n is at m_buffer[n % kBufferSize].
    std::atomic<int> m_fd{-1};
    std::atomic<pid_t> m_nWriter{0};             // thread id; 0: nobody
    std::atomic<std::uint64_t> m_nCommitted{0};  // end of the complete entries
    std::atomic<std::uint64_t> m_nWritten{0};    // end of what is in the file
    // The write under way, from m_nWritten to m_nInFlightEnd, begun at file size
    // m_nInFlightStart on m_nInFlightFd (-1: none), so that a signal arriving during it on the
    // same thread learns from the file's size how much is written.
    std::atomic<int> m_nInFlightFd{-1};
    std::atomic<std::int64_t> m_nInFlightStart{0};
    std::atomic<std::uint64_t> m_nInFlightEnd{0};
    char m_buffer[kBufferSize];
};

}  // namespace zarn
