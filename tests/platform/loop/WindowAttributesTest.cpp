// What a window is apart from its object: its place and size (WM_SIZE when the size changes),
// whether it shows, its text through WM_SETTEXT and WM_GETTEXT, its control id.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/CRect.h"
#include "platform/loop/WindowStyles.h"
#include "tests/platform/loop/LoggingWnd.h"
#include "tests/platform/loop/ManualClockTest.h"

namespace zplat::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests create windows, change them, and read the outcome back through the getters or through
// the log of messages that LoggingWnd keeps. SizesOf cuts that log down to its WM_SIZE entries, in
// order of arrival, so that size changes can be counted whatever else was received.
class WindowAttributes : public ManualClockTest {
protected:
    std::vector<Received> SizesOf(const LoggingWnd& wnd) {
        std::vector<Received> sizes;
        for (const Received& r : wnd.Log())
            if (r.message == WM_SIZE) sizes.push_back(r);
        return sizes;
    }
};

TEST_F(WindowAttributes, CreateExSendsTheSizeRightAfterTheCreation) {
    LoggingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "title", WS_POPUP, {10, 20, 110, 70}, nullptr, 0));
    // One entry only: onMessage gets WM_CREATE too, as the next test relies on, but the log leaves
    // it out.
    ASSERT_EQ(wnd.Log().size(), 1U);
    EXPECT_EQ(wnd.Log()[0].message, WM_SIZE);
    CRect client;
    wnd.GetClientRect(client);
    // The rectangle passed in holds edges, not a width and a height: 110 - 10 = 100 wide and 70 -
    // 20 = 50 high. The client area starts at its own 0,0.
    EXPECT_EQ(client, CRect(0, 0, 100, 50));
    CString strTitle;
    wnd.GetWindowText(strTitle);
    EXPECT_STREQ(strTitle, "title");
}

TEST_F(WindowAttributes, CreateExFailsWhenTheCreationIsRefused) {
    LoggingWnd wnd;
    // -1 in answer to WM_CREATE refuses the window; 0 lets the creation go on.
    wnd.onMessage = [](UINT message, WPARAM) -> LRESULT { return message == WM_CREATE ? -1 : 0; };
    EXPECT_FALSE(wnd.CreateEx(0, "", WS_POPUP, {0, 0, 10, 10}, nullptr, 0));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

TEST_F(WindowAttributes, SetWindowPosSendsWmSizeOnlyWhenTheSizeChanges) {
    struct Move {
        int x, y, cx, cy;
        UINT flags;
        RECT after;
        bool bSized;
    };
    // The rows build on each other, since all of them act on one window that starts at 0,0 with
    // 100x50. The second row keeps 5,6 from the first and ends at 5 + 120 = 125; the third keeps
    // that 120x50 and ends at 121,51. A new row must start from what the row before it left.
    const std::vector<Move> cases = {
        {5, 6, 100, 50, 0, {5, 6, 105, 56}, false},            // moved only
        {0, 0, 120, 50, SWP_NOMOVE, {5, 6, 125, 56}, true},    // wider
        {1, 1, 999, 999, SWP_NOSIZE, {1, 1, 121, 51}, false},  // moved, the size kept
        {1, 1, -5, 30, SWP_NOZORDER, {1, 1, 1, 31}, true},     // a negative size counts as 0
    };
    LoggingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "", WS_POPUP, {0, 0, 100, 50}, nullptr, 0));
    for (const Move& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.cx << "x" << c.cy);
        // Counted anew for each row, because the creation and the earlier rows have already left
        // WM_SIZE entries in the log.
        const std::size_t nBefore = SizesOf(wnd).size();
        ASSERT_TRUE(wnd.SetWindowPos(nullptr, c.x, c.y, c.cx, c.cy, c.flags));
        CRect place;
        wnd.GetWindowRect(place);
        EXPECT_EQ(place, CRect(c.after));
        EXPECT_EQ(SizesOf(wnd).size(), nBefore + (c.bSized ? 1 : 0));
    }
    EXPECT_EQ(SizesOf(wnd).back().wParam, SIZE_RESTORED);
}

TEST_F(WindowAttributes, AChildShowsOnlyInsideAParentThatShowsAndAPopupOnItsOwn) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "", WS_POPUP, {100, 100, 300, 300}, nullptr, 0));
    CWnd child;
    // WS_VISIBLE is only the child's own flag; it does not show until the parent does.
    ASSERT_TRUE(child.CreateEx(0, "", WS_CHILD | WS_VISIBLE, {10, 20, 30, 40}, &parent, 0));
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, "", WS_POPUP | WS_VISIBLE, {1, 2, 3, 4}, &parent, 0));

    EXPECT_FALSE(child.IsWindowVisible());
    EXPECT_TRUE(popup.IsWindowVisible());
    // ShowWindow returns whether the window was visible before the call, not whether it worked.
    EXPECT_FALSE(parent.ShowWindow(SW_SHOW));  // it was hidden
    EXPECT_TRUE(child.IsWindowVisible());
    EXPECT_TRUE(child.ShowWindow(SW_HIDE));
    EXPECT_FALSE(child.IsWindowVisible());
    // The zeros are ignored thanks to SWP_NOMOVE and SWP_NOSIZE; without these flags the child
    // would shrink to nothing at 0,0 and the places checked below would be wrong.
    ASSERT_TRUE(child.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW));
    EXPECT_TRUE(child.IsWindowVisible());

    // A child's place is in its parent's client area; a pop-up's on the screen.
    CRect place;
    child.GetWindowRect(place);
    // The parent's corner is added to each edge: 100 + 10, 100 + 20, 100 + 30 and 100 + 40.
    EXPECT_EQ(place, CRect(110, 120, 130, 140));
    popup.GetWindowRect(place);
    EXPECT_EQ(place, CRect(1, 2, 3, 4));
}

TEST_F(WindowAttributes, ChildrenAreFoundByTheirControlIdInCreationOrder) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateTargetWindow());
    CWnd first;
    CWnd second;
    CWnd other;
    ASSERT_TRUE(first.CreateEx(0, "", WS_CHILD, {}, &parent, 7));
    // Two children may share an id; the lookup gives the older one until its window is gone.
    ASSERT_TRUE(second.CreateEx(0, "", WS_CHILD, {}, &parent, 7));
    // CreateEx takes the id unsigned, while GetDlgItem and GetDlgCtrlID use it signed, so -1 has
    // to survive the cast both ways.
    ASSERT_TRUE(other.CreateEx(0, "", WS_CHILD | WS_TABSTOP, {}, &parent, static_cast<UINT>(-1)));
    EXPECT_EQ(parent.GetDlgItem(7), &first);
    EXPECT_EQ(parent.GetDlgItem(-1), &other);
    EXPECT_EQ(parent.GetDlgItem(8), nullptr);
    EXPECT_EQ(other.GetDlgCtrlID(), -1);
    EXPECT_EQ(other.GetStyle(), WS_CHILD | WS_TABSTOP);
    first.DestroyWindow();
    EXPECT_EQ(parent.GetDlgItem(7), &second);
}

TEST_F(WindowAttributes, TheTextGoesThroughTheMessagesAndTheDefaultProcedureKeepsIt) {
    LoggingWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    wnd.SetWindowText("Variable");
    EXPECT_EQ(wnd.GetWindowTextLength(), 8);
    char buffer[4];
    // The size given includes the closing null, so three letters fit into four bytes and the
    // result counts only those letters.
    EXPECT_EQ(wnd.GetWindowText(buffer, 4), 3);
    EXPECT_STREQ(buffer, "Var");
    std::vector<UINT> messages;
    for (const Received& r : wnd.Log()) messages.push_back(r.message);
    EXPECT_THAT(messages, ElementsAre(WM_SETTEXT, WM_GETTEXTLENGTH, WM_GETTEXT));
    // A window gone has no text.
    const HWND hwnd = wnd.m_hWnd;
    wnd.DestroyWindow();
    EXPECT_EQ(::GetWindowTextLengthA(hwnd), 0);
    EXPECT_EQ(::GetWindowTextA(hwnd, buffer, 4), 0);
    // The buffer still held "Var", so this shows that the failed call wrote an empty text into it.
    EXPECT_STREQ(buffer, "");
}

TEST_F(WindowAttributes, TheCloseBoxClosesAWindowThatLeavesItToTheDefault) {
    LoggingWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    wnd.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    LoggingWnd other;
    ASSERT_TRUE(other.CreateTargetWindow());
    other.SendMessage(WM_SYSCOMMAND, 0xF020);  // minimise: nothing here
    EXPECT_NE(other.m_hWnd, nullptr);
}

}  // namespace
}  // namespace zplat::test
