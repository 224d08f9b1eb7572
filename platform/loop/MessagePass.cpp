#include "platform/loop/detail/MessagePass.h"

#include <chrono>

#include "platform/loop/CWnd.h"
#include "platform/loop/detail/MessageDispatch.h"
#include "platform/loop/detail/PassListsLease.h"
#include "platform/loop/detail/PollWait.h"
#include "platform/loop/detail/SentMessages.h"
#include "platform/loop/detail/TimerTable.h"
#include "platform/loop/detail/WatchTable.h"

namespace zplat::detail {
namespace {

bool Ended(const LoopFrame* frame) {
    return frame != nullptr && frame->ended.load();
}

bool QueuesEmptyLocked(const ThreadState& thread) {
    return thread.inbox.empty() && thread.posted.empty();
}

// Posted messages queued before this call, each after whatever other threads sent meanwhile, so
// that a sender waits for no more than the message being handled; true when it took any.
bool HandlePosted(ThreadState& thread, const LoopFrame* frame) {
    LoopState& state = State();
    std::unique_lock<std::mutex> lock(state.mutex);
    const std::uint64_t limit = state.nextPostSeq;
    bool handled = false;
    while (!thread.posted.empty() && thread.posted.front().seq < limit) {
        if (!thread.inbox.empty()) {
            lock.unlock();
            HandleSentMessages(thread);
            handled = true;
            if (Ended(frame)) return true;
            lock.lock();
            continue;
        }
        const PostedMessage message = thread.posted.front();
        thread.posted.pop_front();
        const WindowRecord* record = FindWindowLocked(message.hwnd);
        CWnd* wnd = record != nullptr && !record->destroying ? record->wnd : nullptr;
        handled = true;
        if (wnd == nullptr) continue;
        lock.unlock();
        DispatchToWindow(*wnd, message.message, message.wParam, message.lParam);
        if (Ended(frame)) return true;
        lock.lock();
    }
    return handled;
}

bool HandleDueTimers(ThreadState& thread, const LoopFrame* frame) {
    LoopState& state = State();
    Clock& clock = CurrentClock();
    PassListsLease lists(thread);
    std::vector<DueTimer>& due = lists.Get().due;
    std::unique_lock<std::mutex> lock(state.mutex);
    if (!QueuesEmptyLocked(thread)) return false;
    CollectDueTimersLocked(thread, clock.Now(), due);
    bool handled = false;
    for (const DueTimer& timer : due) {
        if (handled && !QueuesEmptyLocked(thread)) break;  // the rest stay due for the next pass
        const TimePoint now = clock.Now();
        TIMERPROC proc = nullptr;
        if (!TakeDueTimerLocked(thread, timer, now, proc)) continue;
        const WindowRecord* record = FindWindowLocked(timer.hwnd);
        CWnd* wnd = record != nullptr && !record->destroying ? record->wnd : nullptr;
        if (wnd == nullptr && proc == nullptr) continue;
        lock.unlock();
        if (proc != nullptr)
            proc(timer.hwnd, WM_TIMER, timer.id,
                 static_cast<DWORD>(std::chrono::duration_cast<Duration>(now.time_since_epoch()).count()));
        else
            DispatchToWindow(*wnd, WM_TIMER, timer.id, 0);
        handled = true;
        if (Ended(frame)) return true;
        lock.lock();
    }
    return handled;
}

}  // namespace

bool RunPass(ThreadState& thread, const LoopFrame* frame) {
    bool handled = false;
    for (;;) {
        if (HandleSentMessages(thread)) handled = true;
        if (Ended(frame)) return handled;
        if (HandlePosted(thread, frame)) handled = true;
        if (Ended(frame)) return handled;
        // Ready fds come in every pass, even one that handled posted messages, so a thread that
        // keeps posting to itself cannot starve its input; but they hold back no timer.
        const bool watchesHandled = HandleReadyWatches(thread, frame);
        if (handled || Ended(frame)) return handled || watchesHandled;
        if (HandleDueTimers(thread, frame)) return true;
        if (watchesHandled) return true;
        // Nothing was due; but something may have been sent or posted while we looked.
        std::lock_guard<std::mutex> lock(State().mutex);
        if (QueuesEmptyLocked(thread)) return false;
    }
}

bool HasQueuedMessages(ThreadState& thread) {
    std::lock_guard<std::mutex> lock(State().mutex);
    return !QueuesEmptyLocked(thread);
}

void WaitForWork(ThreadState& thread, const LoopFrame& frame, std::optional<TimePoint> deadline,
                 bool mayMoveClock, std::optional<TimePoint> idleSince) {
    // Everything that decides whether to wait is read in the same hold of the mutex as the wait
    // begins: whoever moves or changes the clock, posts, sends or ends takes the mutex to wake
    // us, so nothing that happens after this look goes unseen.
    std::unique_lock<std::mutex> lock(State().mutex);
    Clock& clock = CurrentClock();
    auto hasWork = [&] { return frame.ended.load() || !QueuesEmptyLocked(thread); };
    if (hasWork()) return;
    const TimePoint now = clock.Now();
    // The idle handler looked at the clock before; if time moved since, it must look again.
    if (idleSince && now != *idleSince) return;
    std::optional<TimePoint> wakeAt = EarliestDeadlineLocked(thread);
    if (deadline && (!wakeAt || *deadline < *wakeAt)) wakeAt = deadline;
    if (wakeAt && *wakeAt <= now) return;

    const std::uint64_t seen = thread.wakeCount;
    auto woken = [&] { return hasWork() || thread.wakeCount != seen; };
    // A thread that watches fds waits in poll() on them and its wake signal instead; the others
    // wait on their condition variable as they always did.
    const bool watching = !thread.watches.empty();
    if (!clock.IsManual()) {
        if (watching)
            PollLocked(lock, thread, woken, wakeAt);
        else
            BlockLocked(lock, thread, woken, wakeAt);
        return;
    }
    // Virtual time does not wait for fds: each pass has looked at them already, without waiting.
    auto* manual = dynamic_cast<ManualClock*>(&clock);
    if (mayMoveClock && wakeAt && manual != nullptr) {
        lock.unlock();
        manual->AdvanceTo(*wakeAt);
        return;
    }
    if (watching)
        PollLocked(lock, thread, woken, std::nullopt);
    else
        BlockLocked(lock, thread, woken);
}

}  // namespace zplat::detail
