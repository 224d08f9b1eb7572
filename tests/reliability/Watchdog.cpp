/*
 * A second thread sleeps on a condition variable until the destructor sets the end flag or the
 * bound runs out; one mutex guards that flag and the stage text.
 */
#include "tests/reliability/Watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace zarn::reliability {

// m_thread is declared last, so the members Watch() uses are constructed before the thread starts.
Watchdog::Watchdog(std::chrono::seconds bound) : m_bound(bound), m_thread([this] { Watch(); }) {}

Watchdog::~Watchdog() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bEnded = true;
    }
    m_ended.notify_all();
    m_thread.join();
}

void Watchdog::Stage(std::string strStage) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strStage = std::move(strStage);
}

void Watchdog::Watch() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate covers spurious wake-ups and an end set before the wait began.
    if (m_ended.wait_for(lock, m_bound, [this] { return m_bEnded; })) return;
    // The test's own thread is stuck: nothing but ending the program reports it.
    std::fprintf(stderr,
                 "[  FAILED  ] watchdog: still \"%s\" after %lld s of wall-clock time: a deadlock, or a "
                 "message that was never answered\n",
                 m_strStage.c_str(), static_cast<long long>(m_bound.count()));
    std::fflush(stderr);
    // _Exit runs no destructors, so nothing here joins a stuck thread.
    std::_Exit(EXIT_FAILURE);
}

}  // namespace zarn::reliability
