// Messages sent to a window of another thread: the sender queues them in the owner's inbox and
// waits; the owner answers them in its passes, and the sender answers its own inbox meanwhile.
#pragma once

#include <memory>
#include <mutex>

#include "platform/loop/detail/LoopState.h"

namespace zplat::detail {

// Queues the message for owner and waits for its result, serving the sender's own inbox while it
// waits. lock holds the mutex on entry and on return.
LRESULT SendToOtherThread(std::unique_lock<std::mutex>& lock, ThreadState& sender,
                          const std::shared_ptr<ThreadState>& owner, HWND hwnd, UINT message, WPARAM wParam,
                          LPARAM lParam);

// Handles everything in the thread's inbox, the mutex not held. True when there was anything.
bool HandleSentMessages(ThreadState& thread);

}  // namespace zplat::detail
