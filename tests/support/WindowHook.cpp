#include "tests/support/WindowHook.h"

namespace zarn::test {

WindowHook::~WindowHook() {
    if (m_hWnd != nullptr) UnsubclassWindow();
}

bool WindowHook::Attach(HWND hWnd, UINT message, std::function<void()> action) {
    m_message = message;
    m_action = std::move(action);
    return SubclassWindow(hWnd) == TRUE;
}

LRESULT WindowHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == m_message) {
        ++m_nCount;
        // A copy: the action may attach this hook's action anew.
        const std::function<void()> action = m_action;
        if (action) action();
        // The action destroyed the window: its object may be gone with it.
        if (m_hWnd == nullptr) return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace zarn::test
