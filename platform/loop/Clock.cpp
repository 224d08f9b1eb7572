/*
 * Keeps the current clock behind one atomic pointer and the manual time in one atomic counter.
 * Each change is stored first and then announced through NotifyTimeMoved, so a woken loop reads
 * the new time. That call takes the loop mutex, so no caller may hold it here.
 */
#include "platform/loop/Clock.h"

#include "platform/loop/detail/LoopState.h"
#include "platform/loop/detail/NoDestroy.h"

namespace zplat {
namespace {

// Null means the SystemClock. Read on every timer pass, so it is a plain atomic pointer.
std::atomic<Clock*> g_currentClock{nullptr};

Clock& TheSystemClock() {
    static detail::NoDestroy<SystemClock> clock;
    return clock.Get();
}

}  // namespace

Clock::~Clock() = default;

TimePoint SystemClock::Now() const {
    return std::chrono::time_point_cast<ClockDuration>(std::chrono::steady_clock::now());
}

ManualClock::ManualClock(TimePoint start) : m_sinceEpoch(start.time_since_epoch().count()) {}

TimePoint ManualClock::Now() const {
    return TimePoint(ClockDuration(m_sinceEpoch.load()));
}

void ManualClock::Set(TimePoint t) {
    m_sinceEpoch.store(t.time_since_epoch().count());
    detail::NotifyTimeMoved();
}

void ManualClock::Advance(ClockDuration d) {
    m_sinceEpoch.fetch_add(d.count());
    detail::NotifyTimeMoved();
}

void ManualClock::AdvanceTo(TimePoint t) {
    const ClockDuration::rep target = t.time_since_epoch().count();
    ClockDuration::rep now = m_sinceEpoch.load();
    // A failed exchange reloads now, so this call never moves time back: heading from 5 to 10, a
    // clock another thread has put at 12 stays at 12.
    while (now < target && !m_sinceEpoch.compare_exchange_weak(now, target)) {
    }
    // After a successful exchange now still holds the old value, so this is true only when this
    // call moved the clock.
    if (now < target) detail::NotifyTimeMoved();
}

Clock& CurrentClock() {
    Clock* clock = g_currentClock.load(std::memory_order_acquire);
    return clock != nullptr ? *clock : TheSystemClock();
}

void SetClock(Clock* clock) {
    g_currentClock.store(clock, std::memory_order_release);
    detail::NotifyTimeMoved();
}

ScopedClock::ScopedClock(Clock& clock) : m_previous(g_currentClock.load(std::memory_order_acquire)) {
    SetClock(&clock);
}

ScopedClock::~ScopedClock() {
    SetClock(m_previous);
}

}  // namespace zplat
