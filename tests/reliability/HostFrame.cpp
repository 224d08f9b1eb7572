/*
 * Keeps one callback per timer id and runs it on that timer's WM_TIMER; a WM_CLOSE only raises a
 * count and calls the test's hook, if one is set.
 */
#include "tests/reliability/HostFrame.h"

namespace zarn::reliability {

BEGIN_MESSAGE_MAP(HostFrame, CWnd)
    ON_WM_TIMER()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void HostFrame::Every(UINT_PTR nId, UINT nPeriodMs, std::function<void()> onTick) {
    m_ticks[nId] = std::move(onTick);
    SetTimer(nId, nPeriodMs, nullptr);
}

void HostFrame::Stop(UINT_PTR nId) {
    KillTimer(nId);
    m_ticks.erase(nId);
}

void HostFrame::OnTimer(UINT_PTR nIDEvent) {
    const auto found = m_ticks.find(nIDEvent);
    // An expiry whose id has no callback, as after Stop, is dropped.
    if (found == m_ticks.end()) return;
    // A copy: the tick may stop or replace its own timer.
    const std::function<void()> onTick = found->second;
    onTick();
}

void HostFrame::OnClose() {
    ++nCloses;
    if (onClose) onClose();
}

}  // namespace zarn::reliability
