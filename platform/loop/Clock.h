// The loop's clock: every timer deadline and every loop timeout is read from it. The product runs
// on the SystemClock; tests install a ManualClock, so time moves only when they move it.
#pragma once

#include <atomic>
#include <chrono>

namespace zplat {

// Time as the clock keeps it: nanoseconds on the steady clock (a ManualClock counts from its own
// start instead), so that timers keep their cadence to well below a millisecond.
using ClockDuration = std::chrono::nanoseconds;
using TimePoint = std::chrono::time_point<std::chrono::steady_clock, ClockDuration>;
// Whole milliseconds: the unit of timer periods. Converts to ClockDuration wherever one is taken.
using Duration = std::chrono::milliseconds;

// A source of the current time for the loop; one is current per process.
// A clock that is not manual must follow the steady clock, since a loop sleeps on it.
class Clock {
public:
    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    virtual ~Clock();

    virtual TimePoint Now() const = 0;
    // True when the clock moves only when told to; a loop with nothing to do may then move it.
    virtual bool IsManual() const = 0;
};

// The machine's steady clock.
class SystemClock final : public Clock {
public:
    TimePoint Now() const override;
    bool IsManual() const override { return false; }
};

// A clock that moves only when told to. It may be read and moved from any thread; moving it
// wakes the loops that wait for time to pass.
class ManualClock final : public Clock {
public:
    explicit ManualClock(TimePoint start = TimePoint{});

    TimePoint Now() const override;
    bool IsManual() const override { return true; }

    void Set(TimePoint t);
    void Advance(ClockDuration d);
    // Moves forward to t; a clock already at or past t stays where it is.
    void AdvanceTo(TimePoint t);

private:
    std::atomic<ClockDuration::rep> m_sinceEpoch;
};

// The process's current clock: the one set last, or the process's SystemClock.
Clock& CurrentClock();
// Makes clock current; null restores the SystemClock. The caller keeps clock alive while it is current.
void SetClock(Clock* clock);

// Makes a clock current for a scope and restores the one before it at the end.
// Scopes must end in the reverse order of their start.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* m_previous;
};

}  // namespace zplat
