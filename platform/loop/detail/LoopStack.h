// The stack of loops running on a thread, and quitting it. A quit ends every loop from a given
// level up, innermost first as each returns, and stays with the thread until a main loop takes
// it: that main loop returns the quit's code, and the loops below it go on.
#pragma once

#include "platform/loop/detail/LoopState.h"

namespace zplat::detail {

// The mutex is held for all of these.
void PushLoopLocked(ThreadState& thread, LoopFrame& frame);
void PopLoopLocked(ThreadState& thread, const LoopFrame& frame);
// Ends the thread's loops from level up and wakes it; a quit already pending keeps the lower
// of the two levels.
void QuitLoopsLocked(ThreadState& thread, int code, std::size_t level);
// Whether a loop starting now on top of the thread's stack must return at once.
bool QuitPendingLocked(const ThreadState& thread);
// For a main loop: takes the pending quit and gives its code; the loops it had ended run again.
int TakeQuitLocked(ThreadState& thread);

}  // namespace zplat::detail
