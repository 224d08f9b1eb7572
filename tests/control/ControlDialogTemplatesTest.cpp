// The about box's and the property page's templates as the module registers them: the dialogs
// they build, drawn as text (snapshots/), and how they open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "control/AboutTemplate.h"
#include "control/PropPageTemplate.h"
#include "platform/core/CRect.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/loop/Clock.h"
#include "platform/render/TextRenderer.h"
#include "tests/support/ScriptedDialogPresenter.h"
#include "tests/support/Snapshot.h"

namespace {

// The qualified call matters: unqualified, the name would find this function again and recurse
// without end.
void ExpectSnapshot(const std::string& name, const std::string& text) {
    zarn_test::ExpectSnapshot(ZARN_SNAPSHOT_DIR, name, text);
}

class ControlDialogTemplates : public ::testing::Test {
protected:
    // The clock is declared before the scope that refers to it, so it is built first and destroyed
    // last.
    zplat::ManualClock clock;
    zplat::ScopedClock scope{clock};
    zplat::ScriptedDialogPresenter dialogs;
};

TEST_F(ControlDialogTemplates, TheAboutBoxOpensModallyWithoutAParentAndClosesOnEnter) {
    CDialog about(IDD_ABOUTBOX_ZARN_DATAMANAGER);
    std::string drawn;
    // The step is queued before DoModal, which returns only once the dialog has closed. The
    // drawing is taken inside the step, while the dialog is still open, and PressEnter then ends
    // the modal loop with IDOK.
    dialogs.Then(IDD_ABOUTBOX_ZARN_DATAMANAGER, [&](zplat::DialogDriver& d) {
        drawn = zplat::RenderDialogText(d.Dialog());
        d.PressEnter();
    });
    EXPECT_EQ(about.DoModal(), IDOK);
    ExpectSnapshot("about", drawn);
    // ASSERT stops the test here if the count is wrong, so events[0] below is never read from an
    // empty list.
    ASSERT_EQ(dialogs.events.size(), 2U);
    EXPECT_EQ(dialogs.events[0].strCaption, "About ZARN_DataManager Control");
}

// A child page: hidden until the frame that holds it shows it.
TEST_F(ControlDialogTemplates, ThePropertyPageIsAChildOfItsFrameAndShowsWhenTheFrameShowsIt) {
    CWnd frame;
    // The frame itself is visible, so the hidden page below is hidden by its own state and not by
    // its parent's.
    ASSERT_TRUE(frame.CreateEx(0, "ZARN_DataManager Control Properties", WS_POPUP | WS_VISIBLE,
                               {0, 0, 400, 200}, nullptr, 0));
    CDialog page(IDD_PROPPAGE_ZARN_DATAMANAGER, &frame);
    ASSERT_TRUE(page.Create(IDD_PROPPAGE_ZARN_DATAMANAGER, &frame));
    EXPECT_FALSE(page.IsWindowVisible());
    CRect client;
    page.GetClientRect(client);
    // The template's 250 by 62 dialog units fit base units of 6 by 13: 250 * 6 / 4 = 375, and 62 *
    // 13 / 8 = 100.75, rounded to 101.
    EXPECT_EQ(client, CRect(0, 0, 375, 101));

    page.ShowWindow(SW_SHOW);
    EXPECT_TRUE(page.IsWindowVisible());
    ExpectSnapshot("property-page", zplat::RenderDialogText(page));
}

}  // namespace
