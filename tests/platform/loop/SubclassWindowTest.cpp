// Subclassing: an object takes over a window from the object that had it; the window's messages
// come to it first, what it leaves to the default handling goes on to the other object, and the
// window's state stays where it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/loop/CWnd.h"
#include "tests/platform/loop/ManualClockTest.h"

namespace zplat::test {
namespace {

using ::testing::ElementsAre;

// One window is shared by two objects: inner creates it and outer takes it over with
// SubclassWindow. Both write to the fixture's log, so a test can read which object handled a
// message and in what order. Both handle kWmAsk, while kWmOwn is handled by the outer object
// alone.
constexpr UINT kWmAsk = WM_USER + 1;
constexpr UINT kWmOwn = WM_USER + 2;

// Answers kWmAsk from its own state, as a control does.
class CInnerWnd : public CWnd {
public:
    std::vector<std::string>* pLog = nullptr;
    int nAnswer = 41;
    // The answer sits in the default handling because that is where the outer object's Default()
    // arrives. Each kWmAsk adds one before returning, so 41 gives 42 and then 43.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kWmAsk) {
            pLog->push_back("inner");
            return ++nAnswer;
        }
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
};

class COuterWnd : public CWnd {
public:
    std::vector<std::string>* pLog = nullptr;
    LRESULT OnAsk(WPARAM, LPARAM) {
        pLog->push_back("outer");
        // Passes the message being handled on to the inner object and returns its result; without
        // this call the inner object would never see kWmAsk.
        return Default();
    }
    LRESULT OnOwn(WPARAM, LPARAM) {
        pLog->push_back("outer only");
        return 5;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COuterWnd, CWnd)
    ON_MESSAGE(kWmAsk, OnAsk)
    ON_MESSAGE(kWmOwn, OnOwn)
END_MESSAGE_MAP()

class SubclassWindow : public ManualClockTest {
protected:
    SubclassWindow() {
        inner.pLog = &log;
        outer.pLog = &log;
        EXPECT_TRUE(inner.CreateTargetWindow());
    }
    // Declared before the two objects, which point to it, so that it is destroyed after them.
    std::vector<std::string> log;
    CInnerWnd inner;
    COuterWnd outer;
};

TEST_F(SubclassWindow, TheNewObjectGetsTheMessagesFirstAndTheOldOneWhatItLeaves) {
    const HWND hwnd = inner.m_hWnd;
    ASSERT_TRUE(outer.SubclassWindow(hwnd));
    EXPECT_EQ(outer.m_hWnd, hwnd);
    EXPECT_EQ(CWnd::FromHandle(hwnd), &outer);

    EXPECT_EQ(::SendMessageA(hwnd, kWmAsk, 0, 0), 42);
    EXPECT_EQ(::SendMessageA(hwnd, kWmOwn, 0, 0), 5);
    EXPECT_THAT(log, ElementsAre("outer", "inner", "outer only"));

    EXPECT_EQ(outer.UnsubclassWindow(), hwnd);
    EXPECT_EQ(outer.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandle(hwnd), &inner);
    log.clear();
    // 43, not 42: the inner object's counter goes on from the question asked while it was
    // subclassed.
    EXPECT_EQ(::SendMessageA(hwnd, kWmAsk, 0, 0), 43);
    EXPECT_THAT(log, ElementsAre("inner"));
}

TEST_F(SubclassWindow, AnObjectWithAWindowOrAWindowThatIsNotThereIsRefused) {
    CWnd other;
    ASSERT_TRUE(other.CreateTargetWindow());
    EXPECT_FALSE(other.SubclassWindow(inner.m_hWnd));
    // Copied first, because destroying the window sets m_hWnd to null.
    const HWND hwndGone = other.m_hWnd;
    other.DestroyWindow();
    EXPECT_FALSE(outer.SubclassWindow(hwndGone));
    EXPECT_FALSE(outer.SubclassWindow(nullptr));
    EXPECT_EQ(outer.UnsubclassWindow(), nullptr);
    EXPECT_EQ(CWnd::FromHandle(inner.m_hWnd), &inner);
}

TEST_F(SubclassWindow, TheSubclassingObjectGoingDestroysTheWindow) {
    auto pOuter = std::make_unique<COuterWnd>();
    pOuter->pLog = &log;
    const HWND hwnd = inner.m_hWnd;
    ASSERT_TRUE(pOuter->SubclassWindow(hwnd));
    // The inner object is still alive here, yet the window goes with the object that holds it now.
    pOuter.reset();
    EXPECT_FALSE(::IsWindow(hwnd));
}

}  // namespace
}  // namespace zplat::test
