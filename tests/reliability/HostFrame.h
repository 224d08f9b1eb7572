// HostFrame: the host's main frame as these tests need it: timers that call back into the test,
// and a WM_CLOSE (the control's way of leaving the host) that is counted and handed to the test
// instead of closing the frame.
#pragma once

#include <functional>
#include <map>

#include "platform/loop/CWnd.h"

namespace zarn::reliability {

class HostFrame final : public CWnd {
public:
    // Sets the frame's timer nId; onTick runs at every expiry until Stop.
    void Every(UINT_PTR nId, UINT nPeriodMs, std::function<void()> onTick);
    void Stop(UINT_PTR nId);

    std::function<void()> onClose;
    int nCloses = 0;

protected:
    void OnTimer(UINT_PTR nIDEvent);
    void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    std::map<UINT_PTR, std::function<void()>> m_ticks;
};

}  // namespace zarn::reliability
