// WindowHook: a host's subclass of a window it does not own, as hosts hook the windows of the
// controls they embed. Each time the window gets the watched message the action runs first; the
// message then goes on to the window's own object, unless the action destroyed the window.
#pragma once

#include <functional>

#include "platform/loop/CWnd.h"

namespace zarn::test {

class WindowHook final : public CWnd {
public:
    WindowHook() = default;
    // Gives the window back to its object when it still exists.
    ~WindowHook() override;

    // Takes over the window; false when it is no window of this thread.
    bool Attach(HWND hWnd, UINT message, std::function<void()> action);
    int Count() const { return m_nCount; }  // how often the message came

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    UINT m_message = 0;
    std::function<void()> m_action;
    int m_nCount = 0;
};

}  // namespace zarn::test
