// ErrorLogFile: the error log's file, buffered and kept below its size cap by rotating to
// "<path>.1". Internal to the error log; the system writes through ZARN_ErrorHandling.h.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace zarn {

class ErrorLogFile {
public:
    static constexpr std::size_t kBufferLimit = 8 * 1024;
    static constexpr std::int64_t kDefaultMaxBytes = 1024 * 1024;
    static constexpr std::int64_t kMinMaxBytes = 4 * 1024;

    // Never destroyed: entries written from other static destructors still find the log.
    static ErrorLogFile& Instance();

    // Flushes and closes what is open, then opens strPath for appending. nMaxBytes below the
    // minimum is raised to it.
    bool Open(const std::string& strPath, std::int64_t nMaxBytes);
    bool Close();
    // Buffers one complete line; false when no file is open.
    bool Append(std::string_view line);
    void Flush();
    // The process is ending: flushes, and writes every later line at once.
    void FlushForExit();
    std::string Path();

private:
    ErrorLogFile() = default;

    void FlushLocked();
    // Writes whole lines, rotating before the file would pass the cap; a single line longer
    // than the cap gets a fresh file of its own.
    void WriteLocked(std::string_view chunk);
    void RotateLocked();
    void OpenFileLocked(bool bTruncate);

    std::mutex m_mutex;
    int m_fd = -1;
    std::string m_strPath;
    std::string m_buffer;
    std::int64_t m_nFileSize = 0;
    std::int64_t m_nMaxBytes = kDefaultMaxBytes;
    bool m_bWriteThrough = false;
};

}  // namespace zarn
