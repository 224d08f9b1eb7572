#include "platform/loop/detail/SentMessages.h"

#include <algorithm>

#include "platform/loop/detail/MessageDispatch.h"

namespace zplat::detail {
namespace {

// Handles the oldest message of the thread's inbox; false when it is empty. lock holds the mutex
// on entry and on return, but not while the window procedure runs.
bool HandleOneSent(std::unique_lock<std::mutex>& lock, ThreadState& thread) {
    if (thread.inbox.empty()) return false;
    SentMessage& message = *thread.inbox.front();
    thread.inbox.pop_front();
    const WindowRecord* record = FindWindowLocked(message.hwnd);
    CWnd* wnd = record != nullptr ? record->wnd : nullptr;
    if (wnd == nullptr) {
        CompleteLocked(message, 0);
        return true;
    }
    lock.unlock();
    LRESULT result = 0;
    try {
        result = DispatchToWindow(*wnd, message.message, message.wParam, message.lParam);
    } catch (...) {
        // The sender must not wait for ever on a handler that threw.
        lock.lock();
        CompleteLocked(message, 0);
        throw;
    }
    lock.lock();
    CompleteLocked(message, result);
    return true;
}

}  // namespace

LRESULT SendToOtherThread(std::unique_lock<std::mutex>& lock, ThreadState& sender,
                          const std::shared_ptr<ThreadState>& owner, HWND hwnd, UINT message, WPARAM wParam,
                          LPARAM lParam) {
    SentMessage sent{hwnd, message, wParam, lParam, &sender};
    owner->inbox.push_back(&sent);
    WakeLocked(*owner);
    try {
        while (!sent.done) {
            if (HandleOneSent(lock, sender)) continue;
            BlockLocked(lock, sender, [&] { return sent.done || !sender.inbox.empty(); });
        }
    } catch (...) {
        // A handler of ours threw while we waited: sent lives on this stack, so it must leave
        // the owner's inbox, or be finished by the owner, before the exception goes on.
        auto it = std::find(owner->inbox.begin(), owner->inbox.end(), &sent);
        if (it != owner->inbox.end())
            owner->inbox.erase(it);
        else
            BlockLocked(lock, sender, [&] { return sent.done; });
        throw;
    }
    return sent.result;
}

bool HandleSentMessages(ThreadState& thread) {
    std::unique_lock<std::mutex> lock(State().mutex);
    bool handled = false;
    while (HandleOneSent(lock, thread)) handled = true;
    return handled;
}

}  // namespace zplat::detail
