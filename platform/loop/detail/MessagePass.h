// One pass of a loop over the calling thread's work, and the wait between passes. The rules they
// follow are those written at the top of MessageLoop.h.
#pragma once

#include <optional>

#include "platform/loop/detail/LoopState.h"

namespace zplat::detail {

// Sent messages, then those posted before the pass, then the watched fds that are ready, then,
// when no message was handled and none waits, due timers. Stops early once frame (if any) has
// ended. True when it handled anything.
bool RunPass(ThreadState& thread, const LoopFrame* frame);

// Whether something sent or posted waits for the thread.
bool HasQueuedMessages(ThreadState& thread);

// Returns when the thread may have work: at once when it has some, when a timer or the deadline
// is due, or when the clock no longer shows idleSince (the time an idle handler last saw);
// otherwise it sleeps until the next timer or deadline, a wake-up, or (when the thread watches
// fds) a watched fd being ready. On a manual clock with mayMoveClock, moves the clock to that
// time instead of sleeping. The look and the start of the wait are one step under the mutex, so
// no wake-up between them is lost.
void WaitForWork(ThreadState& thread, const LoopFrame& frame, std::optional<TimePoint> deadline,
                 bool mayMoveClock, std::optional<TimePoint> idleSince);

}  // namespace zplat::detail
