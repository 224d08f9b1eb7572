// ErrorLogFlusher: the error log's one background thread. It writes the file, so that the
// threads that log only copy their entries, and so that an entry followed by silence still
// reaches the file. It sleeps while nothing waits to be written; once an entry waits, it writes
// kDelay later, as time goes on the log's clock (ZARN_ErrorLogClock.h), or at once when much
// waits. Internal to the error log (ZARN_ErrorLog.h).
#pragma once

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zarn {

class ErrorLogClock;
class ErrorLogFile;

class ErrorLogFlusher {
public:
    // Well inside the second an entry may wait, however late the thread is woken.
    static constexpr std::chrono::milliseconds kDelay{500};

    explicit ErrorLogFlusher(ErrorLogFile& file) : m_file(file) {}
    ErrorLogFlusher(const ErrorLogFlusher&) = delete;
    ErrorLogFlusher& operator=(const ErrorLogFlusher&) = delete;

    // Starts the thread on clock, or keeps it when it already runs on clock. False when no
    // thread could be made; the log then writes when its buffer fills, on close and at exit.
    bool Start(ErrorLogClock& clock);
    // Ends the thread and waits for it; what waits stays for the caller to write.
    void Stop();
    // The file has asked for it (ErrorLogFile::AppendResult::bWake): wakes the thread if it
    // waits.
    void Wake() noexcept;

    // Around fork: the child has no thread, so it writes as if none could be made.
    void LockForFork();
    void UnlockInParent();
    void ResetInChild();

private:
    static void* Run(void* pFlusher);
    void Loop();
    void AnnounceWaiting() noexcept;

    ErrorLogFile& m_file;
    ErrorLogClock* m_pClock = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    pthread_t m_thread{};
    bool m_bRunning = false;
    bool m_bStop = false;
    std::atomic<bool> m_bWaiting{false};
};

}  // namespace zarn
