#include "platform/loop/detail/WindowTable.h"

#include <algorithm>
#include <vector>

#include "platform/loop/CWnd.h"
#include "platform/loop/detail/MessageDispatch.h"
#include "platform/loop/detail/TimerTable.h"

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

HWND CreateWindowEntry(CWnd& wnd, CWnd* parent, WindowAttributes attributes) {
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
    state.windows.emplace(state.lastHandle,
                          WindowRecord{&wnd, std::move(owner), parentHwnd, {}, false, std::move(attributes)});
    if (parentHwnd != nullptr) FindWindowLocked(parentHwnd)->children.push_back(hwnd);
    wnd.m_hWnd = hwnd;
    return hwnd;
}

CWnd* RebindWindowObject(HWND hwnd, CWnd& wnd) {
    const ThreadState* self = ThisThreadIfAny();
    std::lock_guard<std::mutex> lock(State().mutex);
    WindowRecord* record = FindWindowLocked(hwnd);
    if (record == nullptr || record->destroying || record->wnd == nullptr || record->owner.get() != self)
        return nullptr;
    CWnd* previous = record->wnd;
    record->wnd = &wnd;
    return previous;
}

namespace {

// The window's object when it is an own window of self; null otherwise.
CWnd* OwnObjectLocked(HWND hwnd, const ThreadState* self) {
    const WindowRecord* record = FindWindowLocked(hwnd);
    return record != nullptr && record->owner.get() == self ? record->wnd : nullptr;
}

std::vector<HWND> ChildrenLocked(HWND hwnd) {
    const WindowRecord* record = FindWindowLocked(hwnd);
    return record != nullptr ? record->children : std::vector<HWND>{};
}

// From now on nothing is posted or timed for the window; what is queued already is dropped.
void MarkDestroyingLocked(WindowRecord& record, HWND hwnd) {
    record.destroying = true;
    DropQueuedLocked(*record.owner, hwnd);
}

// WM_DESTROY to the window (unless it had it already), then to its children in creation order,
// each before its own children: the whole tree is still there while each one handles it.
void SendDestroyMessages(HWND hwnd, const ThreadState* self) {
    CWnd* wnd = nullptr;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        WindowRecord* record = FindWindowLocked(hwnd);
        // A child on another thread cannot get its messages here; it just goes, later.
        if (record == nullptr || record->owner.get() != self) return;
        if (!record->destroying) {
            MarkDestroyingLocked(*record, hwnd);
            wnd = record->wnd;
        }
    }
    if (wnd != nullptr) DispatchToWindow(*wnd, WM_DESTROY, 0, 0);
    // Read after the handler, which may have destroyed children or made new ones.
    std::vector<HWND> children;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        children = ChildrenLocked(hwnd);
    }
    for (HWND child : children) SendDestroyMessages(child, self);
}

// The children first, each with its own children before it, then WM_NCDESTROY to the window,
// which then leaves the table.
void SendFinalMessages(HWND hwnd, const ThreadState* self) {
    std::vector<HWND> children;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        children = ChildrenLocked(hwnd);
    }
    for (HWND child : children) {
        {
            std::lock_guard<std::mutex> lock(State().mutex);
            const WindowRecord* record = FindWindowLocked(child);
            if (record == nullptr) continue;
            if (record->owner.get() != self) {
                RemoveWindowLocked(child);
                continue;
            }
        }
        SendFinalMessages(child, self);
    }
    CWnd* wnd = nullptr;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        wnd = OwnObjectLocked(hwnd, self);
    }
    if (wnd != nullptr) DispatchToWindow(*wnd, WM_NCDESTROY, 0, 0);
    std::lock_guard<std::mutex> lock(State().mutex);
    RemoveWindowLocked(hwnd);
}

}  // namespace

BOOL DestroyWindowTree(HWND hwnd) {
    const ThreadState* self = ThisThreadIfAny();
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        const WindowRecord* record = FindWindowLocked(hwnd);
        if (record == nullptr || record->destroying || self == nullptr || record->owner.get() != self)
            return FALSE;
    }
    // The tree leaves the table even when a handler throws.
    struct Remove {
        HWND hwnd;
        ~Remove() {
            std::lock_guard<std::mutex> lock(State().mutex);
            RemoveWindowLocked(hwnd);
        }
    } remove{hwnd};
    SendDestroyMessages(hwnd, self);
    SendFinalMessages(hwnd, self);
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

namespace zplat {

std::vector<HWND> ChildWindows(HWND hWnd) {
    std::lock_guard<std::mutex> lock(detail::State().mutex);
    return detail::ChildrenLocked(hWnd);
}

bool IsLiveWindowOfThisThread(HWND hWnd) {
    const detail::ThreadState* self = detail::ThisThreadIfAny();
    std::lock_guard<std::mutex> lock(detail::State().mutex);
    const detail::WindowRecord* record = detail::FindWindowLocked(hWnd);
    return record != nullptr && !record->destroying && record->owner.get() == self;
}

}  // namespace zplat
