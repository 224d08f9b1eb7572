// Modal dialogs: DoModal runs a nested loop on the same thread and clock until the dialog ends,
// while timers and other windows go on; what each way of ending it returns.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "platform/loop/MessageLoop.h"
#include "tests/platform/dialogs/DialogTest.h"
#include "tests/platform/loop/LoggingWnd.h"

namespace zplat::test {
namespace {

using ::testing::ElementsAre;
using Event = ScriptedDialogPresenter::Event;

class ModalDialog : public DialogTest {};

TEST_F(ModalDialog, EachWayOfEndingGivesItsResult) {
    struct Ending {
        const char* name;
        std::function<void(DialogDriver&)> step;
        INT_PTR nResult;
        std::vector<std::string> notes;
    };
    const std::vector<Ending> cases = {
        {"the OK button", [](DialogDriver& d) { d.Click(IDOK); }, IDOK, {"OnOK"}},
        {"the Cancel button", [](DialogDriver& d) { d.Click(IDCANCEL); }, IDCANCEL, {"OnCancel"}},
        {"Enter", [](DialogDriver& d) { d.PressEnter(); }, IDOK, {"OnOK"}},
        {"Escape", [](DialogDriver& d) { d.PressEscape(); }, IDCANCEL, {"OnCancel"}},
        {"the close box", [](DialogDriver& d) { d.ClickCloseBox(); }, IDCANCEL, {"OnCancel"}},
        {"EndDialog from the program", [](DialogDriver& d) { d.Dialog().EndDialog(42); }, 42, {}},
    };
    for (const Ending& c : cases) {
        SCOPED_TRACE(c.name);
        CFormDialog dialog(kFormTemplate, &owner);
        dialogs.Then(kFormTemplate, c.step);
        EXPECT_EQ(dialog.DoModal(), c.nResult);
        std::vector<std::string> notes(dialog.notes.begin() + 2, dialog.notes.end());  // after the creation
        EXPECT_EQ(notes, c.notes);
        EXPECT_EQ(dialog.m_hWnd, nullptr);
    }
    EXPECT_EQ(dialogs.nUnscripted, 0);
}

// Memory that runs out inside the dialog's loop leaves DoModal as the exception, and the window
// goes before the loop it refers to: nothing is left to end a loop that is gone.
TEST_F(ModalDialog, AnExceptionInsideTheLoopDestroysTheWindowBeforeDoModalLeaves) {
    {
        CFormDialog dialog(kFormTemplate, &owner);
        dialogs.Then(kFormTemplate, [](DialogDriver&) { throw std::bad_alloc(); });
        EXPECT_THROW(dialog.DoModal(), std::bad_alloc);
        EXPECT_EQ(dialog.m_hWnd, nullptr);
    }
    ASSERT_EQ(dialogs.events.size(), 2u);
    EXPECT_FALSE(dialogs.events[1].bOpened);
    // The next dialog runs as usual.
    CFormDialog next(kFormTemplate, &owner);
    dialogs.Then(kFormTemplate, [](DialogDriver& d) { d.PressEnter(); });
    EXPECT_EQ(next.DoModal(), IDOK);
}

TEST_F(ModalDialog, TimersOfOtherWindowsAndOfTheDialogFireInsideItsLoop) {
    LoggingWnd ticker(1);
    ASSERT_TRUE(ticker.CreateTargetWindow());
    ticker.SetTimer(9999, 100);
    CFormDialog dialog(kFormTemplate, &owner);
    dialogs.Then(kFormTemplate, [&](DialogDriver& d) { d.Dialog().SetTimer(7, 150); });
    dialogs.Then(kFormTemplate, [](DialogDriver&) { AdvanceTime(Duration(350)); });
    dialogs.Then(kFormTemplate, [](DialogDriver& d) { d.Click(IDOK); });

    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_THAT(ticker.TimesOf(9999), ElementsAre(100, 200, 300));
    for (const Received& r : ticker.Log()) EXPECT_EQ(r.loopDepth, 1);  // inside the dialog's loop
    EXPECT_THAT(std::vector<std::string>(dialog.notes.begin() + 2, dialog.notes.end()),
                ElementsAre("WM_TIMER 7", "WM_TIMER 7", "OnOK"));
    // The other window's timer goes on after the dialog.
    AdvanceTime(Duration(100));
    EXPECT_THAT(ticker.TimesOf(9999), ElementsAre(100, 200, 300, 400));
}

TEST_F(ModalDialog, ThePresenterIsToldOfTheOpeningAndTheClosingAndTheDialogIsShownMeanwhile) {
    CFormDialog dialog(kHiddenTemplate, &owner);  // DoModal shows it whatever the template says
    bool bVisibleInside = false;
    dialogs.Then(kHiddenTemplate, [&](DialogDriver& d) {
        bVisibleInside = d.Dialog().IsWindowVisible() != FALSE;
        d.PressEscape();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(bVisibleInside);
    EXPECT_THAT(dialogs.events, ElementsAre(Event{kHiddenTemplate, "Form", true, true},
                                            Event{kHiddenTemplate, "Form", true, false}));
}

TEST_F(ModalDialog, ADialogWithoutAStepIsClosedAsEscapeWouldCloseIt) {
    CFormDialog dialog(kFormTemplate, &owner);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogs.nUnscripted, 1);
    EXPECT_EQ(dialog.notes.back(), "OnCancel");

    // Left with its drop-down open: the first Escape closes the list, the second one cancels.
    dialogs.Then(kFormTemplate, [](DialogDriver& d) { d.OpenDropDown(kCombo); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogs.nUnscripted, 2);
    EXPECT_EQ(dialog.notes.back(), "OnCancel");
}

// The viewer's way: a handler of a modeless dialog opens a modal one, whose steps run inside it.
TEST_F(ModalDialog, AModalDialogOpenedFromAModelessOnesHandlerRunsItsOwnSteps) {
    CFormDialog config(kFormTemplate);
    INT_PTR nResult = 0;
    config.m_strName = "default";
    // The form's Apply button stands in for the viewer's right-click.
    CFormDialog form(kFormTemplate, &owner);
    ASSERT_TRUE(form.Create(kFormTemplate, &owner));
    form.onApply = [&] { nResult = config.DoModal(); };
    dialogs.Then(kFormTemplate, [](DialogDriver& d) { d.Type(kName, "typed"); });
    dialogs.Then(kFormTemplate, [](DialogDriver& d) { d.Click(IDOK); });

    ASSERT_TRUE(DialogDriver(form).Click(kApply));
    EXPECT_EQ(nResult, IDOK);
    EXPECT_STREQ(config.m_strName, "typed");
    EXPECT_EQ(config.m_hWnd, nullptr);
    EXPECT_TRUE(form.IsWindowVisible());
}

TEST_F(ModalDialog, AQuitEndsTheLoopWithMinusOneAndGoesOnDown) {
    CFormDialog dialog(kFormTemplate, &owner);
    dialogs.Then(kFormTemplate, [](DialogDriver&) { PostQuitMessage(3); });
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(RunMessageLoop(), 3);  // the main loop takes the quit
}

TEST_F(ModalDialog, AWindowDestroyedBeforeEndDialogEndsTheLoopWithMinusOne) {
    CFormDialog dialog(kFormTemplate, &owner);
    dialogs.Then(kFormTemplate, [](DialogDriver& d) { d.Dialog().DestroyWindow(); });
    EXPECT_EQ(dialog.DoModal(), -1);
    ASSERT_EQ(dialogs.events.size(), 2U);
    EXPECT_FALSE(dialogs.events[1].bOpened);
}

class CEndingAtInit : public CFormDialog {
public:
    BOOL OnInitDialog() override {
        CFormDialog::OnInitDialog();
        EndDialog(5);
        return TRUE;
    }
};

TEST_F(ModalDialog, EndDialogDuringTheInitialisationReturnsAtOnce) {
    CEndingAtInit dialog;
    EXPECT_EQ(dialog.DoModal(), 5);
    EXPECT_EQ(dialogs.nUnscripted, 0);
    EXPECT_EQ(dialogs.events.size(), 2U);
}

TEST_F(ModalDialog, DoModalWithoutATemplateGivesMinusOneAndOpensNothing) {
    CFormDialog dialog(4711);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_TRUE(dialogs.events.empty());
}

TEST_F(ModalDialog, TheSameObjectRunsAgainFromTheMembersItHasNow) {
    CFormDialog dialog(kFormTemplate, &owner);
    dialogs.Then(kFormTemplate, [](DialogDriver& d) { d.Type(kCount, "7"); });
    dialogs.Then(kFormTemplate, [](DialogDriver& d) { d.PressEnter(); });
    dialogs.Then(kFormTemplate, [](DialogDriver& d) {
        CString strCount;
        d.Dialog().GetDlgItem(kCount)->GetWindowText(strCount);
        EXPECT_STREQ(strCount, "7");
        d.PressEscape();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_uCount, 7U);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Without a presenter of its own, the process still never hangs in a dialog.
TEST_F(ModalDialog, TheBuiltInPresenterClosesAModalDialogAsEscapeWould) {
    SetDialogPresenter(nullptr);
    CFormDialog dialog(kFormTemplate, &owner);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.notes.back(), "OnCancel");
    // A Cancel handling that destroys the window: the presenter still ends the loop cleanly.
    dialog.onCancel = [&] { dialog.DestroyWindow(); };
    EXPECT_EQ(dialog.DoModal(), -1);
    SetDialogPresenter(&dialogs);
}

}  // namespace
}  // namespace zplat::test
