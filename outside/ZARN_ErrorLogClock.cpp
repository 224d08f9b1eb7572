#include "outside/detail/ZARN_ErrorLogClock.h"

#include <atomic>
#include <new>

namespace zarn {

namespace {

class SteadyErrorLogClock final : public ErrorLogClock {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }
    void Wait(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
              std::optional<TimePoint> deadline) override {
        if (deadline) {
            cv.wait_until(lock, *deadline);
        } else {
            cv.wait(lock);
        }
    }
};

// Never destroyed: the flush thread may still read it while the process's statics go.
ErrorLogClock& SteadyClock() {
    alignas(SteadyErrorLogClock) static unsigned char storage[sizeof(SteadyErrorLogClock)];
    static ErrorLogClock* const pClock = new (storage) SteadyErrorLogClock;
    return *pClock;
}

std::atomic<ErrorLogClock*> g_pCurrentClock{nullptr};

}  // namespace

ErrorLogClock::~ErrorLogClock() = default;

ErrorLogClock& CurrentErrorLogClock() {
    // Loaded once, so a concurrent reset to null cannot slip in between the test and the
    // dereference.
    ErrorLogClock* pClock = g_pCurrentClock.load();
    return pClock != nullptr ? *pClock : SteadyClock();
}

void SetErrorLogClock(ErrorLogClock* pClock) {
    g_pCurrentClock.store(pClock);
}

}  // namespace zarn
