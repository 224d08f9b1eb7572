#include "outside/detail/ZARN_ErrorLog.h"

#include <pthread.h>
#include <time.h>

#include <new>

#include "outside/detail/ZARN_ErrorLogClock.h"
#include "outside/detail/ZARN_ErrorLogFatalSignals.h"
#include "outside/detail/ZARN_ErrorLogFile.h"

namespace zarn {

namespace {

// Goes to the file directly, since the interrupted thread may hold m_mutex; the file's instance
// already exists, as ErrorLog's constructor obtained it.
void FlushFileOnSignal() noexcept {
    ErrorLogFile::Instance().FlushFromSignal();
}

}  // namespace

ErrorLog& ErrorLog::Instance() {
    alignas(ErrorLog) static unsigned char storage[sizeof(ErrorLog)];
    static ErrorLog* const pLog = new (storage) ErrorLog;
    return *pLog;
}

ErrorLog::ErrorLog() : m_file(ErrorLogFile::Instance()), m_flusher(m_file) {
    // Whatever thread holds a lock of the log when another one forks, the child finds every
    // lock free and nothing waiting that the parent will write too.
    pthread_atfork(
        [] {
            ErrorLog& log = Instance();
            log.m_mutex.lock();
            log.m_flusher.LockForFork();
            log.m_file.LockForFork();
        },
        [] {
            ErrorLog& log = Instance();
            log.m_file.UnlockAfterFork();
            log.m_flusher.UnlockInParent();
            log.m_mutex.unlock();
        },
        [] {
            ErrorLog& log = Instance();
            log.m_file.UnlockAfterFork();
            // Only the forking thread lives on in the child, so the flush thread is gone there.
            log.m_flusher.ResetInChild();
            log.m_mutex.unlock();
        });
}

bool ErrorLog::Open(const std::string& strPath, std::int64_t nMaxBytes, bool bFatalSignalFlush) {
    std::lock_guard lock(m_mutex);
    if (!m_file.Open(strPath, nMaxBytes)) {
        m_flusher.Stop();
        RemoveFatalSignalFlush();
        return false;
    }
    m_flusher.Start(CurrentErrorLogClock());
    if (bFatalSignalFlush) {
        InstallFatalSignalFlush(&FlushFileOnSignal);
    } else {
        RemoveFatalSignalFlush();
    }
    return true;
}

bool ErrorLog::Close() {
    std::lock_guard lock(m_mutex);
    const bool bWasOpen = m_file.Close();
    m_flusher.Stop();
    // Comes last, so a fatal signal during the close still flushes.
    RemoveFatalSignalFlush();
    return bWasOpen;
}

bool ErrorLog::Append(char cLevel, std::string_view text) {
    if (!m_file.IsOpen()) return false;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const ErrorLogFile::AppendResult result = m_file.Append(now, cLevel, text);
    // Called after the file's lock is released, because the flusher's lock ranks before it.
    if (result.bWake) m_flusher.Wake();
    return result.bStored;
}

void ErrorLog::Flush() {
    m_file.Flush();
}

void ErrorLog::FlushForExit() {
    std::lock_guard lock(m_mutex);
    m_flusher.Stop();
    m_file.FlushForExit();
    RemoveFatalSignalFlush();
}

std::string ErrorLog::Path() {
    return m_file.Path();
}

}  // namespace zarn
