// One pass of a loop over the calling thread's work, and the wait between passes. The rules they
// follow are those written at the top of MessageLoop.h.
#pragma once

#include <optional>

#include "platform/loop/LoopState.h"

namespace zplat::detail {

// Sent messages, then those posted before the pass, then, when nothing waits, due timers. Stops
// early once frame (if any) has ended. True when it handled anything.
bool RunPass(ThreadState& thread, const LoopFrame* frame);

// Returns when the thread may have work: at once when it has some; otherwise it sleeps until the
// next timer or deadline, or a wake-up. On a manual clock with mayMoveClock, moves the clock to
// that time instead of sleeping.
void WaitForWork(ThreadState& thread, const LoopFrame& frame, std::optional<TimePoint> deadline,
                 bool mayMoveClock);

}  // namespace zplat::detail
