// ErrorLogClock: the time the error log's background flush waits on. The product runs on the
// steady clock; a test sets a clock of its own, so that "in the file within a second" is
// checked without a second going by.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace zarn {

class ErrorLogClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    ErrorLogClock() = default;
    ErrorLogClock(const ErrorLogClock&) = delete;
    ErrorLogClock& operator=(const ErrorLogClock&) = delete;
    virtual ~ErrorLogClock();

    virtual TimePoint Now() const = 0;
    // Waits on cv, whose mutex lock holds, until cv is notified or, with a deadline, until the
    // deadline has passed on this clock. It may return sooner; the caller then looks again.
    virtual void Wait(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                      std::optional<TimePoint> deadline) = 0;
};

// The clock a log opened now runs its flush on: the one set last, or the steady clock.
ErrorLogClock& CurrentErrorLogClock();
// Makes pClock current for logs opened from now on; null restores the steady clock. The caller
// keeps pClock alive until the log opened with it is closed.
void SetErrorLogClock(ErrorLogClock* pClock);

}  // namespace zarn
