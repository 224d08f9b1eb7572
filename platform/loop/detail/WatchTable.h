// The file descriptors each thread watches, and handling those that are ready in a pass. A thread
// has few, so they sit in a small vector in its state that is scanned.
#pragma once

#include <memory>

#include "platform/loop/detail/LoopState.h"

namespace zplat::detail {

using WatchHandler = std::function<void(int, short)>;

// The mutex is held for the functions named ...Locked.
// Adds a watch for the thread and gives its id; 0 when the thread gets no wake signal.
std::uint64_t AddWatchLocked(ThreadState& thread, int fd, short events, WatchHandler handler);
// Takes the watch, of whichever thread, out and gives its handler, which the caller lets go only
// once it has released the mutex; null when there is no such watch.
std::shared_ptr<const WatchHandler> RemoveWatchLocked(std::uint64_t id);
bool HasWatchLocked(std::uint64_t id);
// Fills fds and ids with the watches whose handler is not running now.
void CollectWatchesLocked(const ThreadState& thread, std::vector<pollfd>& fds,
                          std::vector<std::uint64_t>& ids);

// Looks at the thread's watched fds without waiting and calls, once each, the handler of every
// one that is ready, handling before each what other threads sent meanwhile. Stops early once
// frame (if any) has ended. True when it handled anything. The mutex must not be held.
bool HandleReadyWatches(ThreadState& thread, const LoopFrame* frame);

}  // namespace zplat::detail
