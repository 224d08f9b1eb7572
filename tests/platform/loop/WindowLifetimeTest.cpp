// Creating and destroying windows: children go with their parent and first, handles are never
// reused, and a handle that names no window does nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/loop/CWnd.h"
#include "tests/platform/loop/LoggingWnd.h"
#include "tests/platform/loop/ManualClockTest.h"

namespace zplat::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WindowLifetime : public ManualClockTest {};

TEST_F(WindowLifetime, DestroyingAParentDestroysItsChildrenFirst) {
    std::vector<Received> log;
    LoggingWnd parent(1, &log), first(2, &log), second(3, &log), grandchild(4, &log);
    ASSERT_TRUE(parent.CreateTargetWindow());
    ASSERT_TRUE(first.CreateTargetWindow(&parent));
    ASSERT_TRUE(second.CreateTargetWindow(&parent));
    ASSERT_TRUE(grandchild.CreateTargetWindow(&second));
    EXPECT_EQ(grandchild.GetParent(), &second);
    EXPECT_EQ(first.GetParent(), &parent);
    EXPECT_EQ(parent.GetParent(), nullptr);
    first.SetTimer(1, 10);
    log.clear();

    EXPECT_TRUE(parent.DestroyWindow());
    std::vector<int> destroyed;
    for (const Received& r : log) {
        EXPECT_EQ(r.message, WM_DESTROY);
        destroyed.push_back(r.window);
    }
    EXPECT_THAT(destroyed, ElementsAre(2, 4, 3, 1));
    for (const LoggingWnd* wnd : {&parent, &first, &second, &grandchild}) EXPECT_EQ(wnd->m_hWnd, nullptr);
    AdvanceTime(Duration(100));  // the child's timer went with it
    EXPECT_EQ(log.size(), 4u);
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
    EXPECT_EQ(SendMessageA(hwndOld, WM_USER, 0, 0), 0);
    EXPECT_THAT(wnd.Log(), ElementsAre(Received{0, WM_DESTROY, 0, 0, 0}));
}

struct BadHandle {
    const char* name;
    HWND (*make)();
};

HWND DestroyedHandle() {
    CWnd wnd;
    EXPECT_TRUE(wnd.CreateTargetWindow());
    return wnd.m_hWnd;  // destroyed with the object
}

const BadHandle kBadHandles[] = {
    {"Null", [] { return HWND{}; }},
    {"Destroyed", &DestroyedHandle},
    {"NeverIssued", [] { return reinterpret_cast<HWND>(std::uintptr_t{0x7}); }},
};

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
    EXPECT_EQ(DefWindowProcA(hwnd, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(PumpMessages());
}

INSTANTIATE_TEST_SUITE_P(Handles, InvalidHandle, ::testing::ValuesIn(kBadHandles),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(WindowLifetime, DeletingTheObjectDestroysItsWindowAndChildren) {
    LoggingWnd child(2);
    auto parent = std::make_unique<LoggingWnd>(1);
    ASSERT_TRUE(parent->CreateTargetWindow());
    ASSERT_TRUE(child.CreateTargetWindow(parent.get()));
    const HWND hwndParent = parent->m_hWnd;
    parent->SetTimer(1, 10);
    ASSERT_TRUE(parent->PostMessage(WM_USER));

    parent.reset();
    EXPECT_FALSE(IsWindow(hwndParent));
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_THAT(child.Log(), ElementsAre(Received{2, WM_DESTROY, 0, 0, 0}));
    AdvanceTime(Duration(100));  // nothing is left to reach the deleted object
}

TEST_F(WindowLifetime, AChildObjectDeletedFirstLeavesItsParent) {
    LoggingWnd parent(1);
    ASSERT_TRUE(parent.CreateTargetWindow());
    auto child = std::make_unique<LoggingWnd>(2);
    ASSERT_TRUE(child->CreateTargetWindow(&parent));
    child.reset();
    EXPECT_TRUE(IsWindow(parent.m_hWnd));
    EXPECT_TRUE(parent.DestroyWindow());
    EXPECT_THAT(parent.Log(), ElementsAre(Received{1, WM_DESTROY, 0, 0, 0}));
}

TEST_F(WindowLifetime, AWindowCannotBeCreatedTwiceOrUnderAParentWithoutAWindow) {
    LoggingWnd wnd, orphan, noParent;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    const HWND hwnd = wnd.m_hWnd;
    EXPECT_FALSE(wnd.CreateTargetWindow());
    EXPECT_EQ(wnd.m_hWnd, hwnd);
    EXPECT_FALSE(orphan.CreateTargetWindow(&noParent));
    EXPECT_EQ(orphan.m_hWnd, nullptr);
}

TEST_F(WindowLifetime, ACreateHandlerThatRefusesFailsTheCreation) {
    LoggingWnd wnd;
    wnd.onMessage = [](UINT message, WPARAM) -> LRESULT { return message == WM_CREATE ? -1 : 0; };
    EXPECT_FALSE(wnd.CreateTargetWindow());
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_THAT(wnd.Log(), ElementsAre(Received{0, WM_DESTROY, 0, 0, 0}));
}

TEST_F(WindowLifetime, IsWindowHoldsDuringTheWindowsOwnDestroyMessage) {
    LoggingWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    const HWND hwnd = wnd.m_hWnd;
    BOOL bDuring = FALSE;
    wnd.onMessage = [&](UINT message, WPARAM) -> LRESULT {
        if (message == WM_DESTROY) bDuring = IsWindow(hwnd);
        return 0;
    };
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_TRUE(bDuring);
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
}  // namespace zplat::test
