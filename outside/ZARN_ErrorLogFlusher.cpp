#include "outside/detail/ZARN_ErrorLogFlusher.h"

#include <signal.h>

#include <new>

#include "outside/detail/ZARN_ErrorLogClock.h"
#include "outside/detail/ZARN_ErrorLogFile.h"

namespace zarn {

bool ErrorLogFlusher::Start(ErrorLogClock& clock) {
    {
        std::lock_guard lock(m_mutex);
        if (m_bRunning && m_pClock == &clock) return true;
    }
    Stop();
    std::lock_guard lock(m_mutex);
    m_pClock = &clock;
    m_bStop = false;
    // The thread takes none of the host's signals: they go to the threads that expect them.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    m_bRunning = pthread_create(&m_thread, nullptr, &ErrorLogFlusher::Run, this) == 0;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (m_bRunning) pthread_setname_np(m_thread, "zarn-error-log");
    return m_bRunning;
}

void ErrorLogFlusher::Stop() {
    pthread_t thread{};
    {
        std::lock_guard lock(m_mutex);
        if (!m_bRunning) return;
        m_bStop = true;
        thread = m_thread;
        m_cv.notify_all();
    }
    pthread_join(thread, nullptr);
    std::lock_guard lock(m_mutex);
    m_bRunning = false;
    m_bStop = false;
}

void ErrorLogFlusher::Wake() noexcept {
    // Pairs with the fences in Loop: either this sees the thread waiting, or the thread sees
    // the entry before it waits.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (!m_bWaiting.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(m_mutex);
    m_cv.notify_all();
}

void* ErrorLogFlusher::Run(void* pFlusher) {
    static_cast<ErrorLogFlusher*>(pFlusher)->Loop();
    return nullptr;
}

void ErrorLogFlusher::Loop() {
    std::unique_lock lock(m_mutex);
    while (!m_bStop) {
        AnnounceWaiting();
        if (!m_file.HasWaiting()) {
            m_pClock->Wait(m_cv, lock, std::nullopt);
            continue;
        }
        const ErrorLogClock::TimePoint deadline = m_pClock->Now() + kDelay;
        for (;;) {
            AnnounceWaiting();
            if (m_bStop || m_file.IsUrgent() || m_pClock->Now() >= deadline) break;
            m_pClock->Wait(m_cv, lock, deadline);
        }
        m_bWaiting.store(false, std::memory_order_relaxed);
        if (m_bStop) break;
        lock.unlock();
        m_file.Flush();
        lock.lock();
    }
}

void ErrorLogFlusher::AnnounceWaiting() noexcept {
    // Before the file is looked at, so that an entry coming after the look wakes the thread.
    m_bWaiting.store(true, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

void ErrorLogFlusher::LockForFork() {
    m_mutex.lock();
}

void ErrorLogFlusher::UnlockInParent() {
    m_mutex.unlock();
}

void ErrorLogFlusher::ResetInChild() {
    // The parent's thread may have been waiting on the condition; the child's copy would still
    // count it, so the child starts with a fresh one.
    ::new (static_cast<void*>(&m_cv)) std::condition_variable;
    m_bRunning = false;
    m_bStop = false;
    m_bWaiting.store(false);
    m_mutex.unlock();
}

}  // namespace zarn
