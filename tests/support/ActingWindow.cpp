/*
 * Kills the timer before running the action, so a nested message loop inside the action can't
 * start it a second time.
 */
#include "tests/support/ActingWindow.h"

void ActingWindow::OnTimer(UINT_PTR nIDEvent) {
    KillTimer(nIDEvent);
    if (action) action();
}

BEGIN_MESSAGE_MAP(ActingWindow, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()
