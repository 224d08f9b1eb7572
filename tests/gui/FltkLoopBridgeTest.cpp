// The one loop under a real (virtual) X display: the platform loop waits on the display's
// connection and FLTK dispatches there, inside nested modal loops too; what FLTK draws leaves
// before the loop sleeps; its timeouts run on a loop timer while a button is held; and a loop with
// a window open sleeps. Where the X server answers, the loop runs on the system clock, as tests
// across threads do, bounded by a generous timeout that only a fault reaches.
#include <gtest/gtest.h>
#include <time.h>
// After the tests' headers: X's headers define words (None, Bool, Status) as macros.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>
#include <utility>

#include "platform/loop/CWnd.h"
#include "platform/loop/Clock.h"
#include "platform/loop/FileDescriptorWatch.h"
#include "platform/loop/MessageLoop.h"
#include "platform/render/fltk/FltkLoopBridge.h"
#include "tests/gui/FltkFixture.h"

namespace zplat {
namespace {

using namespace std::chrono_literals;

// A box that counts how often it is drawn and which keys reach it.
class CountingBox final : public Fl_Box {
public:
    CountingBox(int x, int y, int w, int h) : Fl_Box(FL_FLAT_BOX, x, y, w, h, nullptr) {}
    void draw() override {
        ++nDrawn;
        Fl_Box::draw();
    }
    int handle(int event) override {
        if (event == FL_FOCUS || event == FL_UNFOCUS) return 1;
        if (event == FL_KEYBOARD) {
            ++nKeys;
            if (onKey) onKey();
            return 1;
        }
        return Fl_Box::handle(event);
    }
    int nDrawn = 0;
    int nKeys = 0;
    std::function<void()> onKey;
};

class FltkLoopBridgeTest : public test::FltkFixture {
protected:
    void SetUp() override {
        FltkFixture::SetUp();
        if (IsSkipped()) return;
        window = std::make_unique<Fl_Window>(10, 10, 200, 100, "bridge");
        box = new CountingBox(0, 0, 200, 100);
        window->end();
        window->show();
        Fl::focus(box);
        ASSERT_TRUE(RunUntil([&] { return box->nDrawn > 0; }, 30s)) << "the window was never drawn";
    }
    void TearDown() override {
        window.reset();
        FltkFixture::TearDown();
    }

    // A key press sent to the window by another client, as a window manager or xdotool would.
    void SendKeyFromAnotherClient() {
        Display* pOther = XOpenDisplay(nullptr);
        ASSERT_NE(pOther, nullptr);
        XEvent event{};
        event.xkey.type = KeyPress;
        event.xkey.display = pOther;
        event.xkey.window = fl_xid(window.get());
        event.xkey.root = DefaultRootWindow(pOther);
        event.xkey.same_screen = True;
        event.xkey.keycode = XKeysymToKeycode(pOther, XK_a);
        event.xkey.x = 5;
        event.xkey.y = 5;
        XSendEvent(pOther, fl_xid(window.get()), True, KeyPressMask, &event);
        XCloseDisplay(pOther);  // flushes
    }

    std::unique_ptr<Fl_Window> window;
    CountingBox* box = nullptr;
};

TEST_F(FltkLoopBridgeTest, EventsFromTheServerAreDispatchedByThePlatformLoop) {
    const std::uint64_t nReadyBefore = bridge->ReadyCount();
    SendKeyFromAnotherClient();
    EXPECT_TRUE(RunUntil([&] { return box->nKeys == 1; }, 30s));
    EXPECT_GT(bridge->ReadyCount(), nReadyBefore);
}

// A modal loop run from a posted message (as a dialog's button opens a box) still serves the
// display: the key that ends it comes through the nested loop.
TEST_F(FltkLoopBridgeTest, ANestedModalLoopServesTheDisplay) {
    struct Opener final : CWnd {
        ModalLoop modal;
        int nResult = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_USER) {
                nResult = modal.Run();
                return 0;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } opener;
    ASSERT_TRUE(opener.CreateTargetWindow());
    box->onKey = [&] { opener.modal.End(LoopDepth()); };
    bool bSent = false;
    opener.modal.SetIdleHandler([&] {
        if (!std::exchange(bSent, true)) SendKeyFromAnotherClient();
    });
    opener.PostMessage(WM_USER);
    EXPECT_TRUE(RunUntil([&] { return opener.nResult != 0; }, 30s));
    EXPECT_EQ(opener.nResult, 2);  // RunUntil's loop, and the modal one above it
}

// What a handler changes in the widgets is drawn and sent before the loop sleeps; the syncs run
// first.
TEST_F(FltkLoopBridgeTest, WhatHandlersChangeIsDrawnBeforeTheLoopSleeps) {
    int nSyncs = 0;
    const auto id = bridge->AddSync([&] { ++nSyncs; });
    struct Changer final : CWnd {
        CountingBox* pBox = nullptr;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_USER) {
                pBox->color(FL_RED);
                pBox->redraw();
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } changer;
    changer.pBox = box;
    ASSERT_TRUE(changer.CreateTargetWindow());
    const int nDrawnBefore = box->nDrawn;
    changer.PostMessage(WM_USER);
    EXPECT_TRUE(RunUntil([&] { return box->nDrawn > nDrawnBefore; }, 30s));
    EXPECT_GE(nSyncs, 1);
    bridge->RemoveSync(id);
}

// Another thread's sent message wakes a loop that waits on the display.
TEST_F(FltkLoopBridgeTest, AnotherThreadsSendReachesALoopWaitingOnTheDisplay) {
    struct Target final : CWnd {
        bool bGot = false;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_USER) {
                bGot = true;
                return 42;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } target;
    ASSERT_TRUE(target.CreateTargetWindow());
    LRESULT result = 0;
    std::thread sender([&] { result = ::SendMessageA(target.m_hWnd, WM_USER, 0, 0); });
    EXPECT_TRUE(RunUntil([&] { return target.bGot; }, 30s));
    sender.join();
    EXPECT_EQ(result, 42);
}

// Another watched descriptor (the terminal's keys) is served in the same wait as the display.
TEST_F(FltkLoopBridgeTest, AnotherWatchedDescriptorIsServedBesideTheDisplay) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
    int nKeys = 0;
    FileDescriptorWatch keys(fds[0], POLLIN, [&](int fd, short) {
        char buffer[16];
        while (read(fd, buffer, sizeof(buffer)) > 0) ++nKeys;
    });
    std::thread typist([&] { ASSERT_EQ(write(fds[1], "k", 1), 1); });
    EXPECT_TRUE(RunUntil([&] { return nKeys == 1; }, 30s));
    typist.join();
    SendKeyFromAnotherClient();
    EXPECT_TRUE(RunUntil([&] { return box->nKeys == 1; }, 30s));
    keys.Reset();
    close(fds[0]);
    close(fds[1]);
}

// While a button is held FLTK's timeouts run on a loop timer; once it is let go the timer stops.
TEST_F(FltkLoopBridgeTest, FltkTimeoutsRunWhileAButtonIsHeld) {
    Fl::pushed(box);
    bridge->Dispatch();
    EXPECT_TRUE(bridge->FollowsAHeldButton());
    bool bFired = false;
    Fl::add_timeout(
        0.01, [](void* pFired) { *static_cast<bool*>(pFired) = true; }, &bFired);
    EXPECT_TRUE(RunUntil([&] { return bFired; }, 30s));
    Fl::pushed(nullptr);
    bridge->Dispatch();
    EXPECT_FALSE(bridge->FollowsAHeldButton());
}

std::chrono::nanoseconds ProcessCpuTime() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

// With a window open and nothing happening the loop sleeps: the idle work runs once or twice and
// the CPU time is far below the time waited.
TEST_F(FltkLoopBridgeTest, ALoopWithAWindowOpenSleeps) {
    PumpMessages();
    const std::uint64_t nIdleBefore = bridge->IdleCount();
    const auto cpuBefore = ProcessCpuTime();
    EXPECT_FALSE(RunUntil([] { return false; }, 300ms));
    EXPECT_LE(bridge->IdleCount() - nIdleBefore, 3u);
    EXPECT_LT(ProcessCpuTime() - cpuBefore, 100ms);
}

}  // namespace
}  // namespace zplat
