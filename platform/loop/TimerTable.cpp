/*
 * Keeps each thread's timers in an unsorted list, found by window and id; callers hold the mutex.
 * Due timers are copied out in firing order and then taken one at a time. The stamp, renewed at
 * each set and each take, shows whether a copy still matches its timer, so one killed or set again
 * in between is not taken.
 */
#include "platform/loop/detail/TimerTable.h"

#include <algorithm>

namespace zplat::detail {
namespace {

// The first point of the timer's grid (its last deadline plus whole periods) after now: a late
// timer keeps its cadence, and the points it missed are skipped rather than fired in a burst.
TimePoint NextDeadline(TimePoint deadline, Duration period, TimePoint now) {
    // With period 10, deadline 100 and now 135, the next point 110 is 25 late, so 20 + 10 is added
    // and gives 140. A point equal to now counts as missed.
    deadline += period;
    if (deadline <= now) deadline += (now - deadline) / period * period + period;
    return deadline;
}

Timer* FindTimer(ThreadState& thread, HWND hwnd, UINT_PTR id) {
    for (Timer& timer : thread.timers)
        if (timer.hwnd == hwnd && timer.id == id) return &timer;
    return nullptr;
}

}  // namespace

Duration ClampedTimerPeriod(UINT uElapse) {
    return Duration(std::clamp(uElapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
}

void SetTimerLocked(ThreadState& owner, HWND hwnd, UINT_PTR id, Duration period, TimePoint now,
                    TIMERPROC proc) {
    LoopState& state = State();
    // Setting an existing timer replaces it whole, with a new order, so it then sorts behind
    // others of equal deadline.
    const Timer timer{hwnd, id, period, now + period, state.nextTimerOrder++, state.nextTimerStamp++, proc};
    if (Timer* existing = FindTimer(owner, hwnd, id))
        *existing = timer;
    else
        owner.timers.push_back(timer);
}

// The last timer fills the gap, since the list's order means nothing.
bool KillTimerLocked(ThreadState& owner, HWND hwnd, UINT_PTR id) {
    Timer* timer = FindTimer(owner, hwnd, id);
    if (timer == nullptr) return false;
    *timer = owner.timers.back();
    owner.timers.pop_back();
    return true;
}

void KillWindowTimersLocked(ThreadState& owner, HWND hwnd) {
    std::erase_if(owner.timers, [hwnd](const Timer& timer) { return timer.hwnd == hwnd; });
}

std::optional<TimePoint> EarliestDeadlineLocked(const ThreadState& thread) {
    std::optional<TimePoint> earliest;
    for (const Timer& timer : thread.timers)
        if (!earliest || timer.deadline < *earliest) earliest = timer.deadline;
    return earliest;
}

void CollectDueTimersLocked(const ThreadState& thread, TimePoint now, std::vector<DueTimer>& due) {
    due.clear();
    for (const Timer& timer : thread.timers)
        if (timer.deadline <= now)
            due.push_back({timer.hwnd, timer.id, timer.deadline, timer.order, timer.stamp});
    std::sort(due.begin(), due.end(), [](const DueTimer& a, const DueTimer& b) {
        return a.deadline != b.deadline ? a.deadline < b.deadline : a.order < b.order;
    });
}

bool TakeDueTimerLocked(ThreadState& thread, const DueTimer& due, TimePoint now, TIMERPROC& proc) {
    Timer* timer = FindTimer(thread, due.hwnd, due.id);
    // The copy is out of date: the timer was killed, set again or already taken.
    if (timer == nullptr || timer->stamp != due.stamp) return false;
    timer->deadline = NextDeadline(timer->deadline, timer->period, now);
    timer->stamp = State().nextTimerStamp++;
    proc = timer->proc;
    return true;
}

}  // namespace zplat::detail
