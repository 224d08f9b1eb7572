/*
 * Waits once in ppoll until a watched fd is ready, the thread's wake signal is given or the
 * deadline passes, and tells the caller which. The caller holds the mutex: the lists are filled
 * under it, it is let go only around ppoll, and the outcome is judged once it is held again.
 */
#include "platform/loop/detail/PollWait.h"

#include <cerrno>
#include <chrono>
#include <ctime>

#include "platform/loop/detail/PassListsLease.h"
#include "platform/loop/detail/WatchTable.h"

namespace zplat::detail {
namespace {

TimePoint SteadyNow() {
    return std::chrono::time_point_cast<ClockDuration>(std::chrono::steady_clock::now());
}

// What is left after whole seconds goes in as nanoseconds: 1.5 s gives {1, 500000000}.
timespec ToTimespec(ClockDuration d) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(d);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>((d - seconds).count())};
}

}  // namespace

PollOutcome PollOnceLocked(std::unique_lock<std::mutex>& lock, ThreadState& thread,
                           std::optional<TimePoint> deadline) {
    PassListsLease lease(thread);
    std::vector<pollfd>& fds = lease.Get().fds;
    std::vector<std::uint64_t>& ids = lease.Get().watchIds;
    fds.clear();
    ids.clear();
    // The wake signal takes index 0, with 0 as its filler id to keep both lists in step; the
    // readiness check below starts at 1.
    fds.push_back({thread.wakeSignal.Fd(), POLLIN, 0});
    ids.push_back(0);
    CollectWatchesLocked(thread, fds, ids);

    timespec timeout{};
    if (deadline) {
        const ClockDuration left = *deadline - SteadyNow();
        if (left <= ClockDuration::zero()) return PollOutcome::TimedOut;
        timeout = ToTimespec(left);
    }
    lock.unlock();
    const int ready = ppoll(fds.data(), fds.size(), deadline ? &timeout : nullptr, nullptr);
    // Saved at once, as the calls that follow may change errno.
    const int error = errno;
    lock.lock();
    // Every signal is given under the mutex while the thread polls, so none is left behind for
    // a later wait once this drain is done.
    thread.wakeSignal.Drain();
    if (ready < 0) return error == EINTR ? PollOutcome::Woken : PollOutcome::Failed;
    for (std::size_t i = 1; i < fds.size(); ++i)
        if (fds[i].revents != 0) return PollOutcome::Ready;
    if (deadline && SteadyNow() >= *deadline) return PollOutcome::TimedOut;
    return PollOutcome::Woken;
}

}  // namespace zplat::detail
