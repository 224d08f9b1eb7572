// CZARN_DemoMainWindow: the host's main frame, the window the control is activated in and the
// one it closes (WM_CLOSE) when the user leaves after the processor stopped answering. WM_CLOSE
// ends the host's loop; the window itself stays until the host goes.
#pragma once

#include <functional>
#include <map>

#include "platform/loop/CWnd.h"
#include "platform/loop/MessageMap.h"

class CZARN_DemoMainWindow final : public CWnd {
public:
    CZARN_DemoMainWindow() = default;
    ~CZARN_DemoMainWindow() override;

    // Runs the action once, from the loop, ms milliseconds from now (a window timer); the
    // result names it for Cancel.
    UINT_PTR After(UINT nMilliseconds, std::function<void()> action);
    // Posts WM_CLOSE to this window ms from now: the end of a timed run.
    UINT_PTR CloseAfter(UINT nMilliseconds);
    // The action will not run (nothing happens when it has run already).
    void Cancel(UINT_PTR nAction);

    // While the host's loop runs, WM_CLOSE ends it (PostQuitMessage); otherwise it is only counted,
    // so that no quit is left pending for a later loop.
    void SetLoopRunning(bool bRunning) { m_bLoopRunning = bRunning; }
    // How many WM_CLOSE came, and whether the latest was the end of a timed run.
    int Closes() const { return m_nCloses; }
    bool ClosedByTime() const { return m_bClosedByTime; }

    void OnTimer(UINT_PTR nIDEvent);
    void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    UINT_PTR m_nNextTimer = 1;
    std::map<UINT_PTR, std::function<void()>> m_actions;
    bool m_bLoopRunning = false;
    bool m_bTimeUp = false;  // the close that was posted by CloseAfter is on its way
    bool m_bClosedByTime = false;
    int m_nCloses = 0;
};
