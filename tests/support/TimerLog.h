// A control whose window records every WM_TIMER it receives, with the clock's time, before the
// control handles it, and every WM_TIMER the control passes on to the default handling: tests
// read when each timer fired without reaching into the loop.
#pragma once

#include <chrono>
#include <vector>

#include "control/CZARN_DataManagerCtrl.h"
#include "platform/loop/Clock.h"
#include "platform/loop/WindowMessages.h"

namespace zarn::test {

struct TimerFiring {
    UINT_PTR nId;
    long long llAtMs;  // the clock's time since its start, in whole milliseconds
    bool operator==(const TimerFiring&) const = default;
};

class TimerLoggingCtrl : public CZARN_DataManagerCtrl {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER)
            firings.push_back({static_cast<UINT_PTR>(wParam),
                               static_cast<long long>(std::chrono::duration_cast<zplat::Duration>(
                                                          zplat::CurrentClock().Now().time_since_epoch())
                                                          .count())});
        return CZARN_DataManagerCtrl::WindowProc(message, wParam, lParam);
    }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER) defaulted.push_back(static_cast<UINT_PTR>(wParam));
        return CZARN_DataManagerCtrl::DefWindowProc(message, wParam, lParam);
    }
    // The firings of one timer, as times.
    std::vector<long long> TimesOf(UINT_PTR nId) const {
        std::vector<long long> times;
        for (const TimerFiring& f : firings)
            if (f.nId == nId) times.push_back(f.llAtMs);
        return times;
    }
    std::vector<TimerFiring> firings;
    std::vector<UINT_PTR> defaulted;  // ids of the WM_TIMER messages given to the default handling
};

}  // namespace zarn::test
