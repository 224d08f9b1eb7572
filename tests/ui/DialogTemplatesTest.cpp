// The viewer's and the configuration dialog's templates as the module registers them: the
// dialogs they build, drawn as text (snapshots/), and the behaviour the two dialogs rely on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/CRect.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/DialogTemplateRegistry.h"
#include "platform/loop/Clock.h"
#include "platform/render/TextRenderer.h"
#include "tests/support/ScriptedDialogPresenter.h"
#include "tests/support/Snapshot.h"
#include "ui/ConfigTemplate.h"
#include "ui/ViewerTemplate.h"

namespace {

using zplat::DialogDriver;

// Fixes the snapshot directory, so a test passes only the drawing's name and its text.
void ExpectSnapshot(const std::string& name, const std::string& text) {
    zarn_test::ExpectSnapshot(ZARN_SNAPSHOT_DIR, name, text);
}

class DialogTemplates : public ::testing::Test {
protected:
    // EXPECT rather than ASSERT, as ASSERT returns from the function and a constructor can't do
    // that. A window that could not be made is reported, but the test body still runs.
    DialogTemplates() { EXPECT_TRUE(owner.CreateTargetWindow()); }

    zplat::ManualClock clock;
    // Declared after the clock it refers to, so it is destroyed before that clock.
    zplat::ScopedClock scope{clock};
    zplat::ScriptedDialogPresenter dialogs;
    CWnd owner;
};

TEST_F(DialogTemplates, TheModuleRegistersBothTemplates) {
    zplat::DialogTemplate found;
    ASSERT_TRUE(zplat::FindDialogTemplate(IDD_VARIABLE_DIALOG, found));
    EXPECT_EQ(found.strCaption, ViewerDialogTemplate().strCaption);
    ASSERT_TRUE(zplat::FindDialogTemplate(IDD_CONTROL_CONFIG_DIALOG, found));
    EXPECT_EQ(found.items.size(), ConfigDialogTemplate().items.size());
}

TEST_F(DialogTemplates, TheViewerShowsAtOnceWithItsFourFormatsInOneGroup) {
    CDialog viewer(IDD_VARIABLE_DIALOG, &owner);
    ASSERT_TRUE(viewer.Create(IDD_VARIABLE_DIALOG, &owner));
    EXPECT_TRUE(viewer.IsWindowVisible());
    ExpectSnapshot("viewer", zplat::RenderDialogText(viewer));

    DialogDriver driver(viewer);
    // DEC is set by message here and clicked last in the loop, so each of the four clicks has to
    // move the check from another button. Clicking DEC first would pass even if the click did
    // nothing.
    viewer.GetDlgItem(IDC_RADIO_DEC)->SendMessage(BM_SETCHECK, BST_CHECKED);
    for (int nId : {IDC_RADIO_HEX, IDC_RADIO_ASCII, IDC_RADIO_BIN, IDC_RADIO_DEC}) {
        SCOPED_TRACE(nId);
        ASSERT_TRUE(driver.Click(nId));
        for (int nOther : {IDC_RADIO_DEC, IDC_RADIO_HEX, IDC_RADIO_ASCII, IDC_RADIO_BIN})
            EXPECT_EQ(viewer.GetDlgItem(nOther)->SendMessage(BM_GETCHECK),
                      nOther == nId ? BST_CHECKED : BST_UNCHECKED);
    }
}

// The list keeps its template place until the viewer moves it, in pixels, 50 below the top.
TEST_F(DialogTemplates, TheViewersListSitsAtItsTemplatePlaceInPixels) {
    CDialog viewer(IDD_VARIABLE_DIALOG, &owner);
    ASSERT_TRUE(viewer.Create(IDD_VARIABLE_DIALOG, &owner));
    CRect client;
    viewer.GetClientRect(client);
    EXPECT_EQ(client, CRect(0, 0, 564, 288));
    CRect origin;
    viewer.GetWindowRect(origin);
    CRect list;
    viewer.GetDlgItem(IDC_VARIABLE_LIST)->GetWindowRect(list);
    // GetWindowRect answers in screen coordinates. Taking off the dialog's own corner makes the
    // result independent of where the dialog opened: 558 pixels wide (561 - 3) and 247 high (289 -
    // 42).
    EXPECT_EQ(CRect(list.left - origin.left, list.top - origin.top, list.right - origin.left,
                    list.bottom - origin.top),
              CRect(3, 42, 561, 289));

    ASSERT_TRUE(DialogDriver(viewer).Resize(600, 400));
    // A plain CDialog stands in for the viewer here, so the test moves the list itself: 50 down
    // and 400 - 50 = 350 high. SWP_NOZORDER makes the null insert-after window ignored.
    ASSERT_TRUE(viewer.GetDlgItem(IDC_VARIABLE_LIST)
                    ->SetWindowPos(nullptr, 0, 50, 600, 350, SWP_NOZORDER | SWP_SHOWWINDOW));
    viewer.GetDlgItem(IDC_VARIABLE_LIST)->GetWindowRect(list);
    // The origin was read before the resize, so this also relies on the dialog's top left corner
    // staying where it was.
    EXPECT_EQ(list.top - origin.top, 50);
    EXPECT_EQ(list.Height(), 350);
}

// The viewer has no buttons: Enter and Escape still go through OK and Cancel, which hide it.
TEST_F(DialogTemplates, EnterAndEscapeInTheViewerEndItWithoutDestroyingIt) {
    // Each key gets a fresh viewer, as the first one ends hidden.
    for (bool bEnter : {true, false}) {
        SCOPED_TRACE(bEnter ? "Enter" : "Escape");
        CDialog viewer(IDD_VARIABLE_DIALOG, &owner);
        ASSERT_TRUE(viewer.Create(IDD_VARIABLE_DIALOG, &owner));
        DialogDriver driver(viewer);
        ASSERT_TRUE(bEnter ? driver.PressEnter() : driver.PressEscape());
        EXPECT_FALSE(viewer.IsWindowVisible());
        EXPECT_TRUE(::IsWindow(viewer.m_hWnd));
    }
}

TEST_F(DialogTemplates, TheConfigurationDialogOpensOnOkAndItsDescriptionTakesLineBreaks) {
    CDialog config(IDD_CONTROL_CONFIG_DIALOG);
    // Filled inside the script and compared after DoModal has returned, so both must outlive the
    // dialog.
    std::string drawn;
    CString strDescription;
    dialogs.Then(IDD_CONTROL_CONFIG_DIALOG, [&](DialogDriver& d) {
        drawn = zplat::RenderDialogText(d.Dialog());
        // Checked before anything is typed, while the focus is still where the dialog put it on
        // opening.
        EXPECT_EQ(d.Dialog().State().FocusedControl(), d.Dialog().State().FindControl(IDOK));
        d.Type(IDC_DESCRIPTION, "first\nsecond");
        d.PressEnter();  // still in the description: another line break
        d.Dialog().GetDlgItem(IDC_DESCRIPTION)->GetWindowText(strDescription);
        EXPECT_TRUE(d.Dialog().IsWindowVisible());
    });
    // The first script leaves the dialog open, so this one runs in the same DoModal. In this field
    // the line break acts as Enter and ends the dialog with OK, where in the description it was
    // text.
    dialogs.Then(IDD_CONTROL_CONFIG_DIALOG, [](DialogDriver& d) { d.Type(IDC_REAL_UPPER, "100\n"); });
    EXPECT_EQ(config.DoModal(), IDOK);
    // The typed "\n" is stored as "\r\n", and the Enter after "second" adds the other one.
    EXPECT_STREQ(strDescription, "first\r\nsecond\r\n");
    ExpectSnapshot("config", drawn);
}

TEST_F(DialogTemplates, TheConfigurationDialogsCancelEscapeAndCloseBoxGiveCancel) {
    using Step = zplat::ScriptedDialogPresenter::Step;
    // Every lambda has a type of its own; wrapping each in Step gives the list one element type.
    for (const Step& step :
         {Step([](DialogDriver& d) { d.Click(IDCANCEL); }), Step([](DialogDriver& d) { d.PressEscape(); }),
          Step([](DialogDriver& d) { d.ClickCloseBox(); })}) {
        CDialog config(IDD_CONTROL_CONFIG_DIALOG);
        // Queued before DoModal, which doesn't return until the dialog has ended.
        dialogs.Then(IDD_CONTROL_CONFIG_DIALOG, step);
        EXPECT_EQ(config.DoModal(), IDCANCEL);
    }
    // No dialog ran without a script, so each IDCANCEL above came from its own step.
    EXPECT_EQ(dialogs.nUnscripted, 0);
}

}  // namespace
