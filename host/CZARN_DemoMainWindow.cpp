/*
 * Keeps one-shot actions by timer id and runs each when its timer fires. CloseAfter uses one to
 * post WM_CLOSE; OnClose then notes whether the time limit was the cause and ends the message
 * loop.
 */
#include "host/CZARN_DemoMainWindow.h"

#include "platform/loop/MessageLoop.h"

BEGIN_MESSAGE_MAP(CZARN_DemoMainWindow, CWnd)
    ON_WM_TIMER()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CZARN_DemoMainWindow::~CZARN_DemoMainWindow() {
    DestroyWindow();
}

UINT_PTR CZARN_DemoMainWindow::After(UINT nMilliseconds, std::function<void()> action) {
    const UINT_PTR nId = m_nNextTimer++;
    m_actions[nId] = std::move(action);
    SetTimer(nId, nMilliseconds);
    return nId;
}

void CZARN_DemoMainWindow::Cancel(UINT_PTR nAction) {
    if (m_actions.erase(nAction) > 0) KillTimer(nAction);
}

UINT_PTR CZARN_DemoMainWindow::CloseAfter(UINT nMilliseconds) {
    return After(nMilliseconds, [this] {
        m_bTimeUp = true;
        PostMessage(WM_CLOSE);
    });
}

void CZARN_DemoMainWindow::OnTimer(UINT_PTR nIDEvent) {
    const auto it = m_actions.find(nIDEvent);
    if (it == m_actions.end()) {
        Default();
        return;
    }
    KillTimer(nIDEvent);
    // Taken out of the map before it runs, so that the action may itself call After or Cancel.
    const std::function<void()> action = std::move(it->second);
    m_actions.erase(it);
    action();
}

void CZARN_DemoMainWindow::OnClose() {
    ++m_nCloses;
    m_bClosedByTime = m_bTimeUp;
    m_bTimeUp = false;
    if (m_bLoopRunning) {
        // Cleared at the first close, so a second one posts no further quit message.
        m_bLoopRunning = false;
        PostQuitMessage(0);
    }
}
