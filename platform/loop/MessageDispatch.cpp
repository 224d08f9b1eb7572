/*
 * Keeps a per-thread stack of the messages being dispatched, so code inside a handler can ask
 * which message and window it serves; with nested dispatches the innermost one answers.
 */
#include "platform/loop/detail/MessageDispatch.h"

#include "platform/loop/CWnd.h"
#include "platform/loop/WindowFunctions.h"

namespace zplat::detail {

LRESULT DispatchToWindow(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ThreadState& thread = ThisThread();
    // The handle is stored by value, so WindowBeingHandled can still answer after the handler has
    // deleted wnd.
    thread.currentMessages.push_back({&wnd, wnd.GetSafeHwnd(), message, wParam, lParam});
    // The handler may destroy or even delete wnd: nothing below touches it again.
    struct Pop {
        ThreadState& thread;
        ~Pop() { thread.currentMessages.pop_back(); }
    } pop{thread};
    return wnd.WindowProc(message, wParam, lParam);
}

std::optional<CurrentMessage> MessageBeingHandled() {
    const ThreadState* thread = ThisThreadIfAny();
    if (thread == nullptr || thread->currentMessages.empty()) return std::nullopt;
    return thread->currentMessages.back();
}

}  // namespace zplat::detail

namespace zplat {

HWND WindowBeingHandled() {
    const std::optional<detail::CurrentMessage> current = detail::MessageBeingHandled();
    return current ? current->hwnd : nullptr;
}

}  // namespace zplat
