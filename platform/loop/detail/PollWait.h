// The wait of a thread that watches file descriptors: one poll() on its watched fds and its wake
// signal, which everyone who would notify its condition variable signals while it polls.
#pragma once

#include <mutex>
#include <optional>

#include "platform/loop/detail/LoopState.h"

namespace zplat::detail {

enum class PollOutcome {
    Woken,     // the wake signal, or an interruption: look again
    Ready,     // a watched fd is ready
    TimedOut,  // the deadline has come
    Failed,    // poll() refused the wait
};

// One poll() on the thread's wake signal and the watches whose handler is not running, up to
// deadline (a steady-clock time). lock holds the mutex on entry and on return, not meanwhile.
PollOutcome PollOnceLocked(std::unique_lock<std::mutex>& lock, ThreadState& thread,
                           std::optional<TimePoint> deadline);

// As BlockLocked, and also returns when a watched fd is ready.
template <class Predicate>
void PollLocked(std::unique_lock<std::mutex>& lock, ThreadState& thread, Predicate woken,
                std::optional<TimePoint> deadline) {
    PollOutcome outcome = PollOutcome::Woken;
    thread.polling = true;
    while (outcome == PollOutcome::Woken && !woken()) outcome = PollOnceLocked(lock, thread, deadline);
    thread.polling = false;
    // Never seen in practice; the condition variable still waits without spinning.
    if (outcome == PollOutcome::Failed) BlockLocked(lock, thread, woken, deadline);
}

}  // namespace zplat::detail
