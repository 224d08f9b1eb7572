// Creating and destroying windows: children go with their parent and first, handles are never
// reused, and a handle that names no window does nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/loop/CWnd.h"
#include "tests/platform/loop/LoggingWnd.h"
#include "tests/platform/loop/ManualClockTest.h"

namespace zplat::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests build small trees of windows, end them by a call, by deleting an object or by a
// refused creation, and compare the messages received with the order expected. Handles are copied
// beforehand, because an object's m_hWnd is null once its window is gone. Some tests leave timers
// or posted messages pending and then move the manual clock, to show that nothing arrives
// afterwards.
class WindowLifetime : public ManualClockTest {};

// What a window of the tree saw when it received a destruction message: which windows of the
// tree were still windows, each with its object, as a string of 0/1 for windows 1..4.
struct DestructionStep {
    // The number given to the LoggingWnd, one more than its index in the tree array.
    int window;
    UINT message;
    // Read from the left, one character per window: "1011" means that window 2 is gone and the
    // others remain.
    std::string alive;
    bool operator==(const DestructionStep&) const = default;
};

void PrintTo(const DestructionStep& step, std::ostream* os) {
    *os << "{window " << step.window << (step.message == WM_DESTROY ? ", WM_DESTROY" : ", WM_NCDESTROY")
        << ", alive " << step.alive << "}";
}

// Parent 1 with children 2 and 3 (in that order), and 3 with child 4.
TEST_F(WindowLifetime, DestroyGoesParentFirstAndTheFinalMessageChildrenFirst) {
    // One log for all four windows, since separate logs could not show the order between them.
    std::vector<Received> log;
    std::array<LoggingWnd, 4> tree{LoggingWnd(1, &log), LoggingWnd(2, &log), LoggingWnd(3, &log),
                                   LoggingWnd(4, &log)};
    ASSERT_TRUE(tree[0].CreateTargetWindow());
    ASSERT_TRUE(tree[1].CreateTargetWindow(&tree[0]));
    ASSERT_TRUE(tree[2].CreateTargetWindow(&tree[0]));
    ASSERT_TRUE(tree[3].CreateTargetWindow(&tree[2]));
    EXPECT_EQ(tree[3].GetParent(), &tree[2]);
    EXPECT_EQ(tree[1].GetParent(), &tree[0]);
    EXPECT_EQ(tree[0].GetParent(), nullptr);
    std::array<HWND, 4> handles{};
    for (std::size_t i = 0; i < tree.size(); ++i) handles[i] = tree[i].m_hWnd;

    // Runs parallel to log: each destruction message adds one entry to both, so entry i of one
    // belongs to entry i of the other.
    std::vector<std::string> alive;  // one entry per destruction message, in order
    for (std::size_t i = 0; i < tree.size(); ++i) {
        tree[i].onMessage = [&](UINT message, WPARAM) -> LRESULT {
            if (message != WM_DESTROY && message != WM_NCDESTROY) return 0;
            std::string state;
            // Asks about every window while the message is still being handled; checking after
            // DestroyWindow returned would find them all gone.
            for (std::size_t j = 0; j < tree.size(); ++j)
                state += IsWindow(handles[j]) && CWnd::FromHandle(handles[j]) == &tree[j] ? '1' : '0';
            alive.push_back(state);
            return 0;
        };
    }
    tree[1].SetTimer(1, 10);
    // From here on only destruction messages are expected, which keeps the two lists the same
    // length.
    log.clear();

    EXPECT_TRUE(tree[0].DestroyWindow());
    std::vector<DestructionStep> steps;
    ASSERT_EQ(log.size(), alive.size());
    for (std::size_t i = 0; i < log.size(); ++i) steps.push_back({log[i].window, log[i].message, alive[i]});
    // WM_DESTROY goes down the tree while every window is still there. WM_NCDESTROY then comes
    // back up, and a window disappears only after handling its own: 2 still sees "1111", then 4
    // sees "1011", its parent 3 sees "1010", and 1 is left alone with "1000".
    EXPECT_THAT(
        steps,
        ElementsAre(DestructionStep{1, WM_DESTROY, "1111"}, DestructionStep{2, WM_DESTROY, "1111"},
                    DestructionStep{3, WM_DESTROY, "1111"}, DestructionStep{4, WM_DESTROY, "1111"},
                    DestructionStep{2, WM_NCDESTROY, "1111"}, DestructionStep{4, WM_NCDESTROY, "1011"},
                    DestructionStep{3, WM_NCDESTROY, "1010"}, DestructionStep{1, WM_NCDESTROY, "1000"}));
    for (const LoggingWnd& wnd : tree) EXPECT_EQ(wnd.m_hWnd, nullptr);
    AdvanceTime(Duration(100));  // the child's timer went with it
    // Four windows with two messages each; a surviving 10 ms timer would have added more.
    EXPECT_EQ(log.size(), 8u);
}

TEST_F(WindowLifetime, AHandleIsNeverReused) {
    LoggingWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    const HWND hwndOld = wnd.m_hWnd;
    EXPECT_EQ(CWnd::FromHandle(hwndOld), &wnd);
    ASSERT_TRUE(wnd.DestroyWindow());
    EXPECT_FALSE(wnd.DestroyWindow());  // once only

    ASSERT_TRUE(wnd.CreateTargetWindow());  // the same object gets a new window
    EXPECT_NE(wnd.m_hWnd, hwndOld);
    EXPECT_FALSE(IsWindow(hwndOld));
    EXPECT_EQ(CWnd::FromHandle(hwndOld), nullptr);
    // The object has a window again, but the old handle must not lead to it: the answer is 0 and
    // the log below gains no WM_USER.
    EXPECT_EQ(SendMessageA(hwndOld, WM_USER, 0, 0), 0);
    EXPECT_THAT(wnd.Log(), ElementsAre(Received{0, WM_DESTROY, 0, 0, 0}, Received{0, WM_NCDESTROY, 0, 0, 0}));
}

struct BadHandle {
    const char* name;
    // A function rather than a stored handle, because the table is built before any test runs and
    // the destroyed handle needs a window created inside the test.
    HWND (*make)();
};

HWND DestroyedHandle() {
    CWnd wnd;
    EXPECT_TRUE(wnd.CreateTargetWindow());
    // The return value is copied before wnd is destructed, so the caller gets the handle as it was
    // and not null.
    return wnd.m_hWnd;  // destroyed with the object
}

const BadHandle kBadHandles[] = {
    {"Null", [] { return HWND{}; }},
    {"Destroyed", &DestroyedHandle},
    {"NeverIssued", [] { return reinterpret_cast<HWND>(std::uintptr_t{0x7}); }},
};

// Uses WithParamInterface and not TestWithParam, since the fixture already brings in the test base
// class, which may be there only once.
class InvalidHandle : public WindowLifetime, public ::testing::WithParamInterface<BadHandle> {};

TEST_P(InvalidHandle, DoesNothingAndSaysSo) {
    const HWND hwnd = GetParam().make();
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 1, 2), 0);
    EXPECT_FALSE(PostMessageA(hwnd, WM_USER, 1, 2));
    EXPECT_EQ(SetTimer(hwnd, 1, 100, nullptr), 0u);
    EXPECT_FALSE(KillTimer(hwnd, 1));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(DestroyWindow(hwnd));
    EXPECT_EQ(CWnd::FromHandle(hwnd), nullptr);
    // The default handling of WM_CLOSE destroys the window; with no window behind the handle it
    // has nothing to do and gives 0.
    EXPECT_EQ(DefWindowProcA(hwnd, WM_CLOSE, 0, 0), 0);
    // Shows that the refused post and the refused timer left nothing behind to deliver.
    EXPECT_FALSE(PumpMessages());
}

INSTANTIATE_TEST_SUITE_P(Handles, InvalidHandle, ::testing::ValuesIn(kBadHandles),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(WindowLifetime, DeletingTheObjectDestroysItsWindowAndChildren) {
    // Outlives the parent object, so its m_hWnd and log can still be read after the parent is
    // deleted. Only the child's window is destroyed with the parent, not the child object.
    LoggingWnd child(2);
    auto parent = std::make_unique<LoggingWnd>(1);
    ASSERT_TRUE(parent->CreateTargetWindow());
    ASSERT_TRUE(child.CreateTargetWindow(parent.get()));
    const HWND hwndParent = parent->m_hWnd;
    parent->SetTimer(1, 10);
    // Left undelivered on purpose, together with the timer: both are aimed at an object about to
    // be deleted.
    ASSERT_TRUE(parent->PostMessage(WM_USER));

    parent.reset();
    EXPECT_FALSE(IsWindow(hwndParent));
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_THAT(child.Log(),
                ElementsAre(Received{2, WM_DESTROY, 0, 0, 0}, Received{2, WM_NCDESTROY, 0, 0, 0}));
    AdvanceTime(Duration(100));  // nothing is left to reach the deleted object
}

TEST_F(WindowLifetime, AChildObjectDeletedFirstLeavesItsParent) {
    LoggingWnd parent(1);
    ASSERT_TRUE(parent.CreateTargetWindow());
    auto child = std::make_unique<LoggingWnd>(2);
    ASSERT_TRUE(child->CreateTargetWindow(&parent));
    child.reset();
    EXPECT_TRUE(IsWindow(parent.m_hWnd));
    // The parent must have forgotten the child by now, or its destruction would reach a deleted
    // object.
    EXPECT_TRUE(parent.DestroyWindow());
    EXPECT_THAT(parent.Log(),
                ElementsAre(Received{1, WM_DESTROY, 0, 0, 0}, Received{1, WM_NCDESTROY, 0, 0, 0}));
}

TEST_F(WindowLifetime, AWindowCannotBeCreatedTwiceOrUnderAParentWithoutAWindow) {
    LoggingWnd wnd, orphan, noParent;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    const HWND hwnd = wnd.m_hWnd;
    EXPECT_FALSE(wnd.CreateTargetWindow());
    EXPECT_EQ(wnd.m_hWnd, hwnd);
    // noParent is an object without a window, which is not the same as passing no parent at all.
    EXPECT_FALSE(orphan.CreateTargetWindow(&noParent));
    EXPECT_EQ(orphan.m_hWnd, nullptr);
}

TEST_F(WindowLifetime, ACreateHandlerThatRefusesFailsTheCreation) {
    LoggingWnd wnd;
    wnd.onMessage = [](UINT message, WPARAM) -> LRESULT { return message == WM_CREATE ? -1 : 0; };
    EXPECT_FALSE(wnd.CreateTargetWindow());
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    // A refused creation still sends both destruction messages, so clean-up code in their handlers
    // runs for a window that never came to be.
    EXPECT_THAT(wnd.Log(), ElementsAre(Received{0, WM_DESTROY, 0, 0, 0}, Received{0, WM_NCDESTROY, 0, 0, 0}));
}

TEST_F(WindowLifetime, IsWindowHoldsDuringTheWindowsOwnDestroyMessage) {
    LoggingWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    const HWND hwnd = wnd.m_hWnd;
    // Starts as FALSE so that the test also fails if WM_DESTROY never comes.
    BOOL bDuring = FALSE;
    wnd.onMessage = [&](UINT message, WPARAM) -> LRESULT {
        if (message == WM_DESTROY) bDuring = IsWindow(hwnd);
        return 0;
    };
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_TRUE(bDuring);
    EXPECT_FALSE(IsWindow(hwnd));
}

// What the text renderer and message boxes read of the table: a window's children, whether a
// window is a live one of this thread, and the window whose message is being handled.
TEST_F(WindowLifetime, ChildrenLivenessAndTheWindowBeingHandledFollowTheTable) {
    std::array<LoggingWnd, 4> tree{LoggingWnd(1), LoggingWnd(2), LoggingWnd(3), LoggingWnd(4)};
    ASSERT_TRUE(tree[0].CreateTargetWindow());
    for (std::size_t i = 1; i < tree.size(); ++i) ASSERT_TRUE(tree[i].CreateTargetWindow(&tree[0]));
    const HWND hParent = tree[0].m_hWnd;
    EXPECT_THAT(ChildWindows(hParent), ElementsAre(tree[1].m_hWnd, tree[2].m_hWnd, tree[3].m_hWnd));
    EXPECT_TRUE(IsLiveWindowOfThisThread(hParent));
    EXPECT_EQ(WindowBeingHandled(), nullptr);

    // Inside a handler, and inside a message that handler sends on: the innermost window, then
    // the outer one again once the inner dispatch has returned.
    std::vector<HWND> handled;
    tree[1].onMessage = [&](UINT message, WPARAM) -> LRESULT {
        if (message != WM_USER) return 0;
        handled.push_back(WindowBeingHandled());
        tree[2].SendMessage(WM_USER + 1);
        handled.push_back(WindowBeingHandled());
        return 0;
    };
    tree[2].onMessage = [&](UINT message, WPARAM) -> LRESULT {
        if (message == WM_USER + 1) handled.push_back(WindowBeingHandled());
        return 0;
    };
    tree[1].SendMessage(WM_USER);
    EXPECT_THAT(handled, ElementsAre(tree[1].m_hWnd, tree[2].m_hWnd, tree[1].m_hWnd));
    EXPECT_EQ(WindowBeingHandled(), nullptr);

    // From its WM_DESTROY on a window is no longer live; a destroyed child leaves the list.
    bool bLiveInDestroy = true;
    HWND hInDestroy = nullptr;
    const HWND hMiddle = tree[2].m_hWnd;
    tree[2].onMessage = [&](UINT message, WPARAM) -> LRESULT {
        if (message != WM_DESTROY) return 0;
        bLiveInDestroy = IsLiveWindowOfThisThread(hMiddle);
        hInDestroy = WindowBeingHandled();
        return 0;
    };
    ASSERT_TRUE(tree[2].DestroyWindow());
    EXPECT_FALSE(bLiveInDestroy);
    EXPECT_EQ(hInDestroy, hMiddle);
    EXPECT_FALSE(IsLiveWindowOfThisThread(hMiddle));
    EXPECT_THAT(ChildWindows(hParent), ElementsAre(tree[1].m_hWnd, tree[3].m_hWnd));
    EXPECT_THAT(ChildWindows(hMiddle), IsEmpty());
    EXPECT_THAT(ChildWindows(nullptr), IsEmpty());
    EXPECT_FALSE(IsLiveWindowOfThisThread(nullptr));

    // Another thread's window is not one of this thread's.
    LoggingWnd other;
    std::thread([&] { ASSERT_TRUE(other.CreateTargetWindow()); }).join();
    EXPECT_TRUE(IsWindow(other.m_hWnd));
    EXPECT_FALSE(IsLiveWindowOfThisThread(other.m_hWnd));
}

}  // namespace
}  // namespace zplat::test
