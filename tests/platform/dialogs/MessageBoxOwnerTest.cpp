// A message box goes with its owner window: destroying the owner from inside the box's loop ends
// the box without an answer, and the system box is owned by the window whose message is handled.
#include <gtest/gtest.h>

#include "platform/dialogs/MessageBox.h"
#include "platform/loop/MessageMap.h"
#include "tests/platform/dialogs/DialogTest.h"

namespace zplat::test {
namespace {

class MessageBoxOwner : public DialogTest {};

TEST_F(MessageBoxOwner, DestroyingTheOwnerEndsTheBoxAndALateAnswerCountsForNothing) {
    boxes.Then([this](const MessageBoxRequest& request) {
        EXPECT_EQ(request.hOwner, owner.GetSafeHwnd());
        owner.DestroyWindow();
        return IDRETRY;
    });
    EXPECT_EQ(MessageBoxA(owner.GetSafeHwnd(), "question", "", MB_RETRYCANCEL), 0);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(MessageBoxOwner, AnOwnerThatIsNoWindowGetsNoBox) {
    const HWND hGone = owner.GetSafeHwnd();
    owner.DestroyWindow();
    boxes.Press(IDOK);
    EXPECT_EQ(MessageBoxA(hGone, "question", "", MB_OK), 0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MessageBoxOwner, DestroyingTheOwnerAfterTheBoxTouchesNothingOfIt) {
    boxes.Press(IDCANCEL);
    EXPECT_EQ(MessageBoxA(owner.GetSafeHwnd(), "question", "", MB_RETRYCANCEL), IDCANCEL);
    // The owner is destroyed afterwards with no box to end and nothing left behind.
    EXPECT_TRUE(owner.DestroyWindow());
    EXPECT_EQ(owner.GetSafeHwnd(), nullptr);
}

// A window that asks the application's box from its own handler.
class Asker : public CWnd {
public:
    int nAnswer = -2;
    LRESULT OnAsk(WPARAM, LPARAM) {
        nAnswer = AfxMessageBox("leave or retry", MB_RETRYCANCEL);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
constexpr UINT kAsk = WM_USER + 5;
BEGIN_MESSAGE_MAP(Asker, CWnd)
    ON_MESSAGE(kAsk, OnAsk)
END_MESSAGE_MAP()

TEST_F(MessageBoxOwner, TheApplicationsBoxIsOwnedByTheWindowHandlingAMessage) {
    Asker asker;
    ASSERT_TRUE(asker.CreateTargetWindow());
    boxes.Then([&asker](const MessageBoxRequest& request) {
        EXPECT_EQ(request.hOwner, asker.GetSafeHwnd());
        asker.DestroyWindow();
        return IDCANCEL;
    });
    asker.SendMessage(kAsk);
    EXPECT_EQ(asker.nAnswer, 0);

    // Outside any handler it has no owner.
    boxes.Then([](const MessageBoxRequest& request) {
        EXPECT_EQ(request.hOwner, nullptr);
        return IDOK;
    });
    EXPECT_EQ(AfxMessageBox("note"), IDOK);
}

}  // namespace
}  // namespace zplat::test
