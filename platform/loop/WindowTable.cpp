#include "platform/loop/WindowTable.h"

#include <algorithm>

#include "platform/loop/CWnd.h"
#include "platform/loop/MessageDispatch.h"
#include "platform/loop/TimerTable.h"

namespace zplat::detail {
namespace {

std::uintptr_t Key(HWND hwnd) {
    return reinterpret_cast<std::uintptr_t>(hwnd);
}

// What is queued for the window goes: timers, posted messages, and senders (who get 0).
void DropQueuedLocked(ThreadState& owner, HWND hwnd) {
    KillWindowTimersLocked(owner, hwnd);
    std::erase_if(owner.posted, [hwnd](const PostedMessage& message) { return message.hwnd == hwnd; });
    std::erase_if(owner.inbox, [hwnd](SentMessage* message) {
        if (message->hwnd != hwnd) return false;
        CompleteLocked(*message, 0);
        return true;
    });
}

// Takes the window and its subtree out of the table without calling any handler.
void RemoveWindowLocked(HWND hwnd) {
    WindowRecord* record = FindWindowLocked(hwnd);
    if (record == nullptr) return;
    const std::vector<HWND> children = record->children;
    for (HWND child : children) RemoveWindowLocked(child);

    record = FindWindowLocked(hwnd);
    DropQueuedLocked(*record->owner, hwnd);
    if (WindowRecord* parent = FindWindowLocked(record->parent)) std::erase(parent->children, hwnd);
    if (record->wnd != nullptr && record->wnd->m_hWnd == hwnd) record->wnd->m_hWnd = nullptr;
    State().windows.erase(Key(hwnd));
}

}  // namespace

HWND CreateWindowEntry(CWnd& wnd, CWnd* parent) {
    std::shared_ptr<ThreadState> owner = ThisThreadShared();
    LoopState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    HWND parentHwnd = nullptr;
    if (parent != nullptr) {
        const WindowRecord* parentRecord = FindWindowLocked(parent->m_hWnd);
        if (parentRecord == nullptr || parentRecord->destroying) return nullptr;
        parentHwnd = parent->m_hWnd;
    }
    state.lastHandle += 4;
    HWND hwnd = reinterpret_cast<HWND>(state.lastHandle);
    state.windows.emplace(state.lastHandle, WindowRecord{&wnd, std::move(owner), parentHwnd, {}});
    if (parentHwnd != nullptr) FindWindowLocked(parentHwnd)->children.push_back(hwnd);
    wnd.m_hWnd = hwnd;
    return hwnd;
}

BOOL DestroyWindowTree(HWND hwnd) {
    LoopState& state = State();
    const ThreadState* self = ThisThreadIfAny();
    std::vector<HWND> children;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        WindowRecord* record = FindWindowLocked(hwnd);
        if (record == nullptr || record->destroying || self == nullptr || record->owner.get() != self)
            return FALSE;
        record->destroying = true;
        // From now on nothing is posted or timed for it; what is queued already is dropped.
        DropQueuedLocked(*record->owner, hwnd);
        children = record->children;
    }
    for (HWND child : children) {
        bool ownChild = false;
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            const WindowRecord* record = FindWindowLocked(child);
            if (record == nullptr) continue;
            ownChild = record->owner.get() == self;
            // A child on another thread cannot get its WM_DESTROY here; it just goes.
            if (!ownChild) RemoveWindowLocked(child);
        }
        if (ownChild) DestroyWindowTree(child);
    }

    // The window leaves the table even when its WM_DESTROY handler throws.
    struct Remove {
        HWND hwnd;
        ~Remove() {
            std::lock_guard<std::mutex> lock(State().mutex);
            RemoveWindowLocked(hwnd);
        }
    } remove{hwnd};
    CWnd* wnd = nullptr;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (const WindowRecord* record = FindWindowLocked(hwnd)) wnd = record->wnd;
    }
    if (wnd != nullptr) DispatchToWindow(*wnd, WM_DESTROY, 0, 0);
    return TRUE;
}

void ReleaseWindowObject(CWnd& wnd) {
    if (wnd.m_hWnd == nullptr) return;
    const HWND hwnd = wnd.m_hWnd;
    const ThreadState* self = ThisThreadIfAny();
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        WindowRecord* record = FindWindowLocked(hwnd);
        if (record == nullptr || record->wnd != &wnd) {
            wnd.m_hWnd = nullptr;
            return;
        }
        if (record->destroying) {
            // Deleted from inside its own destruction: that destruction finishes without it.
            record->wnd = nullptr;
            wnd.m_hWnd = nullptr;
            return;
        }
        if (self == nullptr || record->owner.get() != self) {
            RemoveWindowLocked(hwnd);
            return;
        }
    }
    DestroyWindowTree(hwnd);
}

CWnd* WindowObject(HWND hwnd) {
    std::lock_guard<std::mutex> lock(State().mutex);
    const WindowRecord* record = FindWindowLocked(hwnd);
    return record != nullptr ? record->wnd : nullptr;
}

CWnd* ParentObject(HWND hwnd) {
    std::lock_guard<std::mutex> lock(State().mutex);
    const WindowRecord* record = FindWindowLocked(hwnd);
    if (record == nullptr) return nullptr;
    const WindowRecord* parent = FindWindowLocked(record->parent);
    return parent != nullptr ? parent->wnd : nullptr;
}

}  // namespace zplat::detail
