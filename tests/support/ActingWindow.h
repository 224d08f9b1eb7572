// A window whose timer runs an action once: what a test does as the user inside a box's or a
// modal dialog's nested loop, where timers go on. Set the action, then SetTimer(1, ms).
#pragma once

#include <functional>

#include "platform/loop/CWnd.h"
#include "platform/loop/MessageMap.h"

class ActingWindow final : public CWnd {
public:
    std::function<void()> action;
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};
