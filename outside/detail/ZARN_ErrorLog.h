// ErrorLog: the process's one error log: its file, the thread that writes waiting entries
// within a second, and the flush on a fatal signal, opened and closed together. Internal; the
// system writes through ZARN_ErrorHandling.h. Locks are taken in this order: opening and
// closing (here), the flush thread's, the file's, the file's writer, then the lock on the file
// itself, which other processes take too (ZARN_ErrorLogSharing.h).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "outside/detail/ZARN_ErrorLogFlusher.h"

namespace zarn {

class ErrorLogFile;

class ErrorLog {
public:
    // Never destroyed: entries written from other static destructors still find the log.
    static ErrorLog& Instance();

    // Opens strPath (ErrorLogFile::Open), then starts the thread that writes it on the current
    // ErrorLogClock and, when bFatalSignalFlush, installs the fatal-signal flush; otherwise the
    // handlers found stay (and ones the log installed before are put back).
    bool Open(const std::string& strPath, std::int64_t nMaxBytes, bool bFatalSignalFlush);
    // Writes what waits and closes the file; stops the thread and puts the signal handlers back.
    bool Close();
    // Stamps the entry with the wall-clock time and adds it; false when no file is open.
    bool Append(char cLevel, std::string_view text);
    void Flush();
    // The process is ending: the thread stops, what waits is written, and every later line is
    // written at once, so the signal handlers are put back too.
    void FlushForExit();
    std::string Path();

private:
    ErrorLog();

    std::mutex m_mutex;  // opening and closing
    ErrorLogFile& m_file;
    ErrorLogFlusher m_flusher;
};

}  // namespace zarn
