// The pieces of a thread's idle work (IdleWork.h) and their call, for the loops of the thread.
#pragma once

#include "platform/loop/detail/LoopState.h"

namespace zplat::detail {

// Calls each piece of the thread's idle work that is not running already, in the order added.
void RunIdleWork(ThreadState& thread);

}  // namespace zplat::detail
