// Loops on the system clock that sleep and must be woken by another thread. The loop announces
// from its idle handler that it is about to sleep; the other thread then acts. A broken wake-up
// would show as the safety timer ending the loop instead, a minute later.
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "platform/loop/MessageLoop.h"
#include "tests/platform/loop/LoggingWnd.h"

namespace zplat::test {
namespace {

constexpr UINT kWmWake = WM_USER + 1;
constexpr UINT_PTR kSafetyTimer = 99;
constexpr UINT kSafetyMs = 60000;
constexpr int kEndedBySafetyTimer = -99;

class SleepingLoop : public ::testing::Test {
protected:
    SleepingLoop() {
        EXPECT_TRUE(wnd.CreateTargetWindow());
        wnd.SetTimer(kSafetyTimer, kSafetyMs);
        modal.SetIdleHandler([this] {
            if (!announced) {
                announced = true;
                sleeping.count_down();
            }
        });
    }

    SystemClock realTime;
    ScopedClock scope{realTime};
    LoggingWnd wnd;
    ModalLoop modal;
    std::latch sleeping{1};
    bool announced = false;
};

TEST_F(SleepingLoop, APostFromAnotherThreadWakesIt) {
    wnd.onMessage = [&](UINT message, WPARAM id) -> LRESULT {
        if (message == kWmWake) modal.End(1);
        if (message == WM_TIMER && id == kSafetyTimer) modal.End(kEndedBySafetyTimer);
        return 0;
    };
    std::thread poster([&] {
        sleeping.wait();
        EXPECT_TRUE(PostMessageA(wnd.m_hWnd, kWmWake, 0, 0));
    });
    EXPECT_EQ(modal.Run(), 1);
    poster.join();
}

TEST_F(SleepingLoop, EndingItFromAnotherThreadWakesIt) {
    wnd.onMessage = [&](UINT message, WPARAM id) -> LRESULT {
        if (message == WM_TIMER && id == kSafetyTimer) modal.End(kEndedBySafetyTimer);
        return 0;
    };
    std::thread ender([&] {
        sleeping.wait();
        modal.End(6);
    });
    EXPECT_EQ(modal.Run(), 6);
    ender.join();
}

TEST_F(SleepingLoop, EndMessageLoopFromAnotherThreadEndsTheRunningMainLoop) {
    std::latch running(1);
    wnd.onMessage = [&](UINT message, WPARAM id) -> LRESULT {
        if (message == kWmWake) running.count_down();
        if (message == WM_TIMER && id == kSafetyTimer) EndMessageLoop(kEndedBySafetyTimer);
        return 0;
    };
    ASSERT_TRUE(wnd.PostMessage(kWmWake));  // handled inside the main loop, so it is running
    std::thread ender([&] {
        running.wait();
        EndMessageLoop(3);
    });
    EXPECT_EQ(RunMessageLoop(), 3);
    ender.join();
}

TEST_F(SleepingLoop, EndMessageLoopFromAnotherThreadEndsTheModalLoopAboveTheMainLoop) {
    int modalResult = 0;
    wnd.onMessage = [&](UINT message, WPARAM id) -> LRESULT {
        if (message == kWmWake) modalResult = modal.Run();  // its idle handler says it sleeps
        if (message == WM_TIMER && id == kSafetyTimer) modal.End(kEndedBySafetyTimer);
        return 0;
    };
    ASSERT_TRUE(wnd.PostMessage(kWmWake));
    std::thread ender([&] {
        sleeping.wait();
        EndMessageLoop(3);
    });
    EXPECT_EQ(RunMessageLoop(), 3);
    ender.join();
    EXPECT_EQ(modalResult, -1);
}

}  // namespace
}  // namespace zplat::test
