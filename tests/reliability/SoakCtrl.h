// The control under soak: every WM_TIMER it receives, and every one it hands on to the default
// handling, becomes an event with the clock's time and the registry lock's depth.
#pragma once

#include "control/CZARN_DataManagerCtrl.h"
#include "platform/loop/WindowMessages.h"
#include "tests/reliability/SoakEvent.h"

namespace zarn::test {

class SoakCtrl final : public CZARN_DataManagerCtrl {
public:
    explicit SoakCtrl(SoakEventLog& events) : m_events(events) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER) Record(ESoakEvent::TimerFired, wParam);
        return CZARN_DataManagerCtrl::WindowProc(message, wParam, lParam);
    }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER) Record(ESoakEvent::PassedOn, wParam);
        return CZARN_DataManagerCtrl::DefWindowProc(message, wParam, lParam);
    }

private:
    void Record(ESoakEvent eKind, WPARAM nId) {
        m_events.push_back(MakeSoakEvent(eKind, SoakNowMs(), zplat::CriticalSectionDepth(&m_csAccess),
                                         static_cast<int>(nId)));
    }

    SoakEventLog& m_events;
};

}  // namespace zarn::test
