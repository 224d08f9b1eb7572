// The timers of one thread's windows, kept in the thread's state. A thread has few timers, so
// they sit in a small vector that is scanned; a pass allocates nothing.
#pragma once

#include <optional>
#include <vector>

#include "platform/loop/detail/LoopState.h"

namespace zplat::detail {

// The period a timer of uElapse ms really gets.
Duration ClampedTimerPeriod(UINT uElapse);

// The mutex is held for all of these.
void SetTimerLocked(ThreadState& owner, HWND hwnd, UINT_PTR id, Duration period, TimePoint now,
                    TIMERPROC proc);
bool KillTimerLocked(ThreadState& owner, HWND hwnd, UINT_PTR id);
void KillWindowTimersLocked(ThreadState& owner, HWND hwnd);
std::optional<TimePoint> EarliestDeadlineLocked(const ThreadState& thread);
// Fills due with the timers due at now, in firing order.
void CollectDueTimersLocked(const ThreadState& thread, TimePoint now, std::vector<DueTimer>& due);
// When the timer still stands as it was found due, re-arms it for the first point of its grid
// after now and gives its procedure (null for WM_TIMER); false when it was killed, set again or
// fired since.
bool TakeDueTimerLocked(ThreadState& thread, const DueTimer& due, TimePoint now, TIMERPROC& proc);

}  // namespace zplat::detail
