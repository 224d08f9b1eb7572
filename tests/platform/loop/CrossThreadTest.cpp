// Sending and posting between real threads, on the system clock. No test sleeps: the threads
// meet at latches, and a wait that must happen is proven by what it let through.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "platform/loop/MessageLoop.h"
#include "tests/platform/loop/LoggingWnd.h"

namespace zplat::test {
namespace {

using ::testing::ElementsAre;

constexpr UINT kWmPing = WM_USER + 1;
constexpr UINT kWmProbe = WM_USER + 2;
constexpr UINT kWmStop = WM_USER + 3;
constexpr UINT kSafetyMs = 60000;  // a bound that only a broken wake-up reaches

class CrossThread : public ::testing::Test {
protected:
    SystemClock realTime;

private:
    ScopedClock m_scope{realTime};
};

// The ping handler's answer: shows that the sender got the handler's own result.
LRESULT Answer(WPARAM wParam) {
    return static_cast<LRESULT>(2 * wParam + 1);
}

TEST_F(CrossThread, TheHandlerRunsOnTheOwnerThreadAndTheSenderGetsItsResult) {
    LoggingWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    std::thread::id handledOn;
    std::atomic<bool> handled{false};
    wnd.onMessage = [&](UINT message, WPARAM wParam) -> LRESULT {
        if (message != kWmPing) return 0;
        handledOn = std::this_thread::get_id();
        handled = true;
        return Answer(wParam);
    };
    LRESULT result = 0;
    std::thread sender([&] { result = SendMessageA(wnd.m_hWnd, kWmPing, 20, 0); });
    EXPECT_TRUE(RunUntil([&] { return handled.load(); }, Duration(kSafetyMs)));
    sender.join();
    EXPECT_EQ(result, Answer(20));
    EXPECT_EQ(handledOn, std::this_thread::get_id());
}

TEST_F(CrossThread, AHandlerThatThrowsStillReleasesTheSender) {
    LoggingWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    wnd.onMessage = [](UINT message, WPARAM) -> LRESULT {
        if (message == kWmPing) throw std::runtime_error("handler failed");
        return 0;
    };
    LRESULT result = -1;
    std::thread sender([&] { result = SendMessageA(wnd.m_hWnd, kWmPing, 1, 0); });
    EXPECT_THROW(RunUntil([] { return false; }, Duration(kSafetyMs)), std::runtime_error);
    sender.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(LoopDepth(), 0);
}

enum class OwnerAction { Pump, Destroy, EndThread };

struct WaitingCase {
    const char* name;
    OwnerAction action;
    bool handled;
};

const WaitingCase kWaitingCases[] = {
    {"PumpingHandlesIt", OwnerAction::Pump, true},
    {"DestroyingTheWindowGivesTheSenderZero", OwnerAction::Destroy, false},
    {"TheOwnerThreadEndingGivesTheSenderZero", OwnerAction::EndThread, false},
};

class MessageWaitingInTheInbox : public CrossThread, public ::testing::WithParamInterface<WaitingCase> {};

// The owner runs no loop while the sender waits. This thread proves that the sender is waiting
// (and so its message is queued): the sender answers a probe only while it waits. Then the owner
// acts.
TEST_P(MessageWaitingInTheInbox, WaitsUntilTheOwnerActs) {
    std::promise<HWND> ownerWindow, senderWindow;
    std::latch senderWaits(1);
    std::atomic<bool> pingHandled{false};
    std::thread::id pingHandledOn;
    std::unique_ptr<LoggingWnd> leftBehind;  // the window whose thread ended first

    std::thread owner([&] {
        auto wnd = std::make_unique<LoggingWnd>();
        ASSERT_TRUE(wnd->CreateTargetWindow());
        wnd->onMessage = [&](UINT message, WPARAM wParam) -> LRESULT {
            if (message != kWmPing) return 0;
            pingHandled = true;
            pingHandledOn = std::this_thread::get_id();
            return Answer(wParam);
        };
        ownerWindow.set_value(wnd->m_hWnd);
        senderWaits.wait();
        switch (GetParam().action) {
            case OwnerAction::Pump:
                EXPECT_TRUE(PumpMessages());
                break;
            case OwnerAction::Destroy:
                EXPECT_TRUE(wnd->DestroyWindow());
                break;
            case OwnerAction::EndThread:
                leftBehind = std::move(wnd);
                break;
        }
    });
    const HWND hwndOwner = ownerWindow.get_future().get();

    LRESULT result = -1;
    std::atomic<bool> probed{false};
    std::thread sender([&] {
        LoggingWnd own;
        ASSERT_TRUE(own.CreateTargetWindow());
        own.onMessage = [&](UINT message, WPARAM) -> LRESULT {
            if (message == kWmProbe) probed = true;
            return 0;
        };
        senderWindow.set_value(own.m_hWnd);
        result = SendMessageA(hwndOwner, kWmPing, 20, 0);
    });
    SendMessageA(senderWindow.get_future().get(), kWmProbe, 0, 0);
    EXPECT_TRUE(probed.load());
    senderWaits.count_down();
    const std::thread::id ownerId = owner.get_id();
    owner.join();
    sender.join();

    EXPECT_EQ(pingHandled.load(), GetParam().handled);
    if (GetParam().handled) {
        EXPECT_EQ(result, Answer(20));
        EXPECT_EQ(pingHandledOn, ownerId);
    } else {
        EXPECT_EQ(result, 0);
    }
    if (leftBehind) {
        // Its thread has ended: nothing can reach it any more, and deleting it here is safe.
        EXPECT_EQ(SendMessageA(hwndOwner, kWmPing, 1, 0), 0);
        EXPECT_FALSE(PostMessageA(hwndOwner, kWmPing, 1, 0));
        leftBehind.reset();
        EXPECT_FALSE(IsWindow(hwndOwner));
    }
}

INSTANTIATE_TEST_SUITE_P(OwnerActions, MessageWaitingInTheInbox, ::testing::ValuesIn(kWaitingCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Three messages are posted to the owner; while it handles the first, another thread sends to
// it. The sent message goes right after the one being handled, before the rest of the batch.
// The owner knows the message is queued once a third thread's probe has been answered by the
// sender, which it answers only while it waits inside its send.
TEST_F(CrossThread, AMessageSentDuringAPostedOneGoesBeforeTheNextPostedOne) {
    constexpr UINT kWmPosted = WM_USER + 4;
    LoggingWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    std::latch go(1), queued(1);
    wnd.onMessage = [&](UINT message, WPARAM wParam) -> LRESULT {
        if (message == kWmPosted && wParam == 1) {
            go.count_down();
            queued.wait();
        }
        return message == kWmPing ? Answer(wParam) : 0;
    };
    for (WPARAM i = 1; i <= 3; ++i) ASSERT_TRUE(wnd.PostMessage(kWmPosted, i));

    std::promise<HWND> senderWindow;
    LRESULT result = 0;
    std::thread sender([&] {
        LoggingWnd own;
        ASSERT_TRUE(own.CreateTargetWindow());
        senderWindow.set_value(own.m_hWnd);
        go.wait();
        result = SendMessageA(wnd.m_hWnd, kWmPing, 5, 0);
    });
    const HWND hwndSender = senderWindow.get_future().get();
    std::thread prober([&] {
        go.wait();
        SendMessageA(hwndSender, kWmProbe, 0, 0);
        queued.count_down();
    });
    EXPECT_TRUE(RunUntil([&] { return wnd.Log().size() == 4; }, Duration(kSafetyMs)));
    prober.join();
    sender.join();

    std::vector<std::pair<UINT, WPARAM>> order;
    for (const Received& r : wnd.Log()) order.emplace_back(r.message, r.wParam);
    EXPECT_THAT(order, ElementsAre(std::pair{kWmPosted, WPARAM{1}}, std::pair{kWmPing, WPARAM{5}},
                                   std::pair{kWmPosted, WPARAM{2}}, std::pair{kWmPosted, WPARAM{3}}));
    EXPECT_EQ(result, Answer(5));
}

// Both threads are inside SendMessageA at once, and neither runs a loop before its own send is
// answered: each can only finish because the other answers while it waits.
TEST_F(CrossThread, TwoThreadsSendingToEachOtherBothFinish) {
    struct Side {
        std::promise<HWND> window;
        std::atomic<bool> answered{false};
        LRESULT result = 0;
    };
    Side a, b;
    std::shared_future<HWND> hwndA = a.window.get_future().share(), hwndB = b.window.get_future().share();
    std::latch bothReady(2);
    auto run = [&](Side& self, const std::shared_future<HWND>& peerWindow, const Side& peer, WPARAM w) {
        LoggingWnd wnd;
        ASSERT_TRUE(wnd.CreateTargetWindow());
        wnd.onMessage = [](UINT message, WPARAM wParam) -> LRESULT {
            return message == kWmPing ? Answer(wParam) : 0;
        };
        self.window.set_value(wnd.m_hWnd);
        const HWND hwndPeer = peerWindow.get();
        bothReady.arrive_and_wait();
        self.result = SendMessageA(hwndPeer, kWmPing, w, 0);
        self.answered = true;
        PostMessageA(hwndPeer, kWmStop, 0, 0);  // wakes the peer if it already serves in a loop
        // The peer's send may still be queued here: serve it before the window goes.
        EXPECT_TRUE(RunUntil([&] { return peer.answered.load(); }, Duration(kSafetyMs)));
    };
    std::thread threadA([&] { run(a, hwndB, b, 3); });
    std::thread threadB([&] { run(b, hwndA, a, 4); });
    threadA.join();
    threadB.join();
    EXPECT_EQ(a.result, Answer(3));
    EXPECT_EQ(b.result, Answer(4));
}

}  // namespace
}  // namespace zplat::test
