// Modeless dialogs: what Create builds and in which order, the binding of the DDX_Control members,
// the window's geometry from dialog units, and the window's end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/CRect.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/DialogUnits.h"
#include "platform/dialogs/Focus.h"
#include "tests/platform/dialogs/DialogTest.h"

namespace zplat::test {
namespace {

using ::testing::ElementsAre;
using Event = ScriptedDialogPresenter::Event;

// Each test builds a CFormDialog with Create, which returns while the window lives on, and then
// looks at the result from several sides: the C++ members, the window handles and the dialog's own
// state. User input goes in through DialogDriver, and what the dialog received comes back in its
// notes. The presenter's events record the opening and the closing of a window, so they also tell
// a dialog that was destroyed from one that was only hidden.
class ModelessDialog : public DialogTest {};

TEST_F(ModelessDialog, CreateSizesTheWindowBeforeInitialisingItAndBindsTheMembersInTheDefaultInitialisation) {
    CFormDialog dialog(kFormTemplate, &owner);
    ASSERT_TRUE(dialog.Create(kFormTemplate, &owner));

    // WM_SIZE has to come first, so that OnInitDialog already finds the window at its real size.
    // 450x325 is what 300 by 200 dialog units give at 1.5 and 1.625 pixels a unit.
    EXPECT_THAT(dialog.notes, ElementsAre("WM_SIZE 450x325", "OnInitDialog"));
    EXPECT_TRUE(dialog.bSizedBeforeInit);
    EXPECT_TRUE(dialog.bBoundAtInit);
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_EQ(dialog.GetParent(), &owner);
    // The bound members are the controls' objects now.
    EXPECT_EQ(dialog.GetDlgItem(kCombo), &dialog.m_cbFirst);
    EXPECT_EQ(dialog.GetDlgItem(kList), &dialog.m_lcRows);
    EXPECT_EQ(dialog.m_cbFirst.GetDlgCtrlID(), kCombo);
    // The default initialisation showed the members in their fields.
    CString strText;
    dialog.GetDlgItem(kCount)->GetWindowText(strText);
    EXPECT_STREQ(strText, "25");
    dialog.GetDlgItem(kName)->GetWindowText(strText);
    EXPECT_STREQ(strText, "start");
    // The focus is on the first tab stop.
    EXPECT_EQ(dialog.State().FocusedControl(), dialog.State().FindControl(IDOK));
    // The third value is false for a modeless dialog and the fourth true for an opening; one
    // Create reports exactly one event.
    EXPECT_THAT(dialogs.events, ElementsAre(Event{kFormTemplate, "Form", false, true}));
}

TEST_F(ModelessDialog, ABoundMemberWorksOnTheControlsState) {
    CFormDialog dialog;
    ASSERT_TRUE(dialog.Create(kFormTemplate, &owner));
    dialog.m_cbFirst.AddString("alpha");
    dialog.m_cbFirst.AddString("beta");
    dialog.m_lcRows.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    dialog.m_lcRows.InsertItem(0, "row");

    // What the user sees is what the members put there.
    DialogDriver driver(dialog);
    ASSERT_TRUE(driver.SelectEntry(kCombo, 1));
    EXPECT_EQ(dialog.m_cbFirst.GetCurSel(), 1);
    // A raw message to the control's handle counts the same two entries, so the member, the driver
    // and the handle all work on one list.
    EXPECT_EQ(::SendMessageA(dialog.GetDlgItem(kCombo)->m_hWnd, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(dialog.m_lcRows.GetItemCount(), 1);
    EXPECT_STREQ(dialog.m_lcRows.GetItemText(0, 0), "row");
}

TEST_F(ModelessDialog, ATemplateWithoutWsVisibleStaysHiddenUntilShown) {
    CFormDialog dialog;
    ASSERT_TRUE(dialog.Create(kHiddenTemplate, &owner));
    EXPECT_FALSE(dialog.IsWindowVisible());
    DialogDriver driver(dialog);
    // The driver refuses a click while the window is hidden. The log at the end holds a single
    // OnOK, from the second click, so the refused one left nothing behind.
    EXPECT_FALSE(driver.Click(IDOK));

    dialog.ShowWindow(SW_SHOW);
    EXPECT_TRUE(driver.Click(IDOK));
    EXPECT_THAT(dialog.notes, ElementsAre("WM_SIZE 450x325", "OnInitDialog", "OnOK"));
}

TEST_F(ModelessDialog, CreateFailsWithoutATemplateAWindowForTheParentOrWhenTheWindowExists) {
    CFormDialog unknown;
    EXPECT_FALSE(unknown.Create(4711, &owner));
    EXPECT_EQ(unknown.m_hWnd, nullptr);

    // A CWnd object that never got a window: a parent is given, but it has no handle to create the
    // dialog under.
    CWnd noWindow;
    CFormDialog orphan;
    EXPECT_FALSE(orphan.Create(kFormTemplate, &noWindow));
    EXPECT_EQ(orphan.m_hWnd, nullptr);

    CFormDialog twice;
    ASSERT_TRUE(twice.Create(kFormTemplate, &owner));
    const HWND hwnd = twice.m_hWnd;
    // The second Create must fail without touching the first window, which is why the handle is
    // compared with the one saved before.
    EXPECT_FALSE(twice.Create(kFormTemplate, &owner));
    EXPECT_EQ(twice.m_hWnd, hwnd);
    // Only the successful Create reached the presenter; the three failed ones reported no opening.
    EXPECT_EQ(dialogs.events.size(), 1U);
}

// Dialog units become pixels edge by edge: 1.5 across and 1.625 down, halves away from zero.
TEST_F(ModelessDialog, ControlsArePlacedInPixelsFromTheirDialogUnits) {
    // x, y, cx and cy are a place and a size in dialog units, while pixels holds the four edges.
    // The right edge comes from x + cx, not from a width rounded by itself: for {1, 4, 1, 4} the
    // edges 1.5 and 3 become 2 and 3, one pixel wide, where a width of 1.5 rounded alone would
    // give 2 and end at 4.
    struct Conversion {
        int x, y, cx, cy;
        RECT pixels;
    };
    const std::vector<Conversion> cases = {
        {0, 0, 4, 8, {0, 0, 6, 13}},
        {1, 9, 168, 111, {2, 15, 254, 195}},   // 1.5 -> 2, 14.625 -> 15, 253.5 -> 254
        {2, 26, 372, 152, {3, 42, 561, 289}},  // 42.25 -> 42, 289.25 -> 289
        {1, 4, 1, 4, {2, 7, 3, 13}},           // 6.5 -> 7, and 3 exactly
        {-1, -4, 2, 4, {-2, -7, 2, 0}},        // halves away from zero below 0 too
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.cx << "x" << c.cy);
        const RECT rect = DialogUnitsToPixels(c.x, c.y, c.cx, c.cy);
        EXPECT_EQ(rect.left, c.pixels.left);
        EXPECT_EQ(rect.top, c.pixels.top);
        EXPECT_EQ(rect.right, c.pixels.right);
        EXPECT_EQ(rect.bottom, c.pixels.bottom);
    }

    CFormDialog dialog;
    ASSERT_TRUE(dialog.Create(kFormTemplate, &owner));
    CRect client;
    dialog.GetClientRect(client);
    EXPECT_EQ(client.Width(), 450);
    EXPECT_EQ(client.Height(), 325);
    // These are edges, not a size: 280 by 55 units. MapDialogRect overwrites them with pixels, by
    // the edge rule above 15, 195, 435 and 284 (from 284.375).
    CRect mapped(10, 120, 290, 175);  // the list's template place
    dialog.MapDialogRect(mapped);
    CRect list;
    dialog.m_lcRows.GetWindowRect(list);
    CRect origin;
    dialog.GetWindowRect(origin);
    // GetWindowRect gives screen coordinates, so the dialog's own corner is subtracted before
    // comparing with the mapped place, which counts from the client area. The two agree because
    // the dialog's window and client area start at the same corner here.
    EXPECT_EQ(list.left - origin.left, mapped.left);
    EXPECT_EQ(list.top - origin.top, mapped.top);
    EXPECT_EQ(list.Width(), mapped.Width());
    EXPECT_EQ(list.Height(), mapped.Height());
}

TEST_F(ModelessDialog, SetWindowPosMovesAControlInPixelsAndShowsIt) {
    CFormDialog dialog;
    ASSERT_TRUE(dialog.Create(kFormTemplate, &owner));
    // SWP_NOZORDER makes the null insert-after handle irrelevant. The numbers are pixels from the
    // dialog's corner and are not scaled again: a width of 300 stays 300 and does not become 450.
    ASSERT_TRUE(dialog.m_lcRows.SetWindowPos(nullptr, 0, 50, 300, 250, SWP_NOZORDER | SWP_SHOWWINDOW));
    CRect list;
    dialog.m_lcRows.GetWindowRect(list);
    CRect origin;
    dialog.GetWindowRect(origin);
    EXPECT_EQ(list.left - origin.left, 0);
    EXPECT_EQ(list.top - origin.top, 50);
    EXPECT_EQ(list.Width(), 300);
    EXPECT_EQ(list.Height(), 250);
    EXPECT_TRUE(dialog.m_lcRows.IsWindowVisible());
}

// The thread's focus: the control taking it is named already while the one losing it is told,
// and a dialog that ends or goes takes the focus with it.
TEST_F(ModelessDialog, GetFocusNamesTheControlTakingTheFocusAndNothingOnceTheDialogEnds) {
    // The focus belongs to the thread, not to a dialog, so the test first makes sure that it
    // starts with none.
    EXPECT_EQ(::GetFocus(), nullptr);
    // Held by pointer so that the dialog can be destroyed in the middle of the test and GetFocus
    // asked afterwards.
    auto dialog = std::make_unique<CFormDialog>(kFormTemplate, &owner);
    ASSERT_TRUE(dialog->Create(kFormTemplate, &owner));
    DialogDriver driver(*dialog);
    ASSERT_TRUE(driver.Focus(kNumber));
    EXPECT_EQ(::GetFocus(), dialog->GetDlgItem(kNumber)->m_hWnd);
    ASSERT_TRUE(driver.Focus(kCount));
    // The handler of kNumber's EN_KILLFOCUS stored this handle while it ran, so it shows the focus
    // during the change and not after it.
    EXPECT_EQ(dialog->hwndFocusAtNumberKillFocus, dialog->GetDlgItem(kCount)->m_hWnd);
    EXPECT_EQ(::GetFocus(), dialog->GetDlgItem(kCount)->m_hWnd);

    // A second dialog takes the focus; when it goes, the first one's focus is not brought back.
    {
        CFormDialog second(kFormTemplate, &owner);
        ASSERT_TRUE(second.Create(kFormTemplate, &owner));
        ASSERT_TRUE(DialogDriver(second).Focus(kName));
        EXPECT_EQ(::GetFocus(), second.GetDlgItem(kName)->m_hWnd);
    }
    EXPECT_EQ(::GetFocus(), nullptr);
    ASSERT_TRUE(driver.Focus(kNumber));
    dialog->EndDialog(IDOK);
    EXPECT_EQ(::GetFocus(), nullptr);
    // ShowWindow returns whether the window was visible before, which is FALSE after EndDialog.
    // The second half then asks for the state after the call, and that is the one that counts.
    ASSERT_TRUE(dialog->ShowWindow(SW_SHOW) || dialog->IsWindowVisible());
    ASSERT_TRUE(driver.Focus(kCount));
    dialog.reset();
    EXPECT_EQ(::GetFocus(), nullptr);
}

TEST_F(ModelessDialog, EndDialogHidesAModelessDialogAndDestroyWindowEndsIt) {
    CFormDialog dialog;
    ASSERT_TRUE(dialog.Create(kFormTemplate, &owner));
    dialog.EndDialog(IDOK);
    // Without a modal loop to leave, EndDialog only hides the window and drops its focus. The
    // handle stays valid and the presenter hears of no closing until DestroyWindow.
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_EQ(dialog.State().FocusedControl(), nullptr);
    EXPECT_EQ(dialogs.events.size(), 1U);

    // The handle is copied first because destroying the dialog sets the member's m_hWnd to null.
    const HWND hwndCombo = dialog.m_cbFirst.m_hWnd;
    ASSERT_TRUE(dialog.DestroyWindow());
    EXPECT_FALSE(::IsWindow(hwndCombo));
    EXPECT_EQ(dialog.m_cbFirst.m_hWnd, nullptr);
    EXPECT_TRUE(dialog.State().Controls().empty());
    EXPECT_THAT(dialogs.events, ElementsAre(Event{kFormTemplate, "Form", false, true},
                                            Event{kFormTemplate, "Form", false, false}));
}

TEST_F(ModelessDialog, TheSameObjectBuildsItsWindowAgainAfterDestroyWindow) {
    CFormDialog dialog;
    ASSERT_TRUE(dialog.Create(kFormTemplate, &owner));
    dialog.m_cbFirst.AddString("gone with the window");
    ASSERT_TRUE(dialog.DestroyWindow());

    ASSERT_TRUE(dialog.Create(kFormTemplate, &owner));
    EXPECT_TRUE(dialog.bBoundAtInit);
    // The entries belonged to the old control. The member is bound to a new, empty one, so the
    // next AddString returns index 0.
    EXPECT_EQ(dialog.m_cbFirst.GetCount(), 0);
    EXPECT_EQ(dialog.m_cbFirst.AddString("new"), 0);
    EXPECT_EQ(dialog.GetDlgItem(kCombo), &dialog.m_cbFirst);
}

TEST_F(ModelessDialog, TheParentsDestructionTakesTheDialogWithIt) {
    auto pParent = std::make_unique<CWnd>();
    ASSERT_TRUE(pParent->CreateTargetWindow());
    CFormDialog dialog;
    ASSERT_TRUE(dialog.Create(kFormTemplate, pParent.get()));
    // The parent's window goes and takes its child windows along, but the dialog object is on the
    // stack and lives on. Its handles must be null by then, since its destructor calls
    // DestroyWindow once more.
    pParent.reset();
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_cbFirst.m_hWnd, nullptr);
    ASSERT_EQ(dialogs.events.size(), 2U);
    EXPECT_FALSE(dialogs.events[1].bOpened);
}

// The system's dialog object goes with its window: its members (bound to controls) first, then
// the dialog. Nothing of it is touched afterwards.
TEST_F(ModelessDialog, DeletingTheDialogObjectWithItsWindowTellsThePresenterAndLeavesNothingBehind) {
    auto pDialog = std::make_unique<CFormDialog>();
    ASSERT_TRUE(pDialog->Create(kFormTemplate, &owner));
    pDialog->m_cbFirst.AddString("entry");
    // The handles are copied because the members that hold them are freed with the object;
    // IsWindow then needs only the values.
    const HWND hwnd = pDialog->m_hWnd;
    const HWND hwndList = pDialog->m_lcRows.m_hWnd;
    // The destructor's body calls DestroyWindow before C++ destroys the members, so the combo box
    // and list objects still exist while their windows are taken down.
    pDialog.reset();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_FALSE(::IsWindow(hwndList));
    EXPECT_EQ(dialogs.events.size(), 2U);
}

TEST_F(ModelessDialog, AMemberThatHasAWindowIsNotBoundAgain) {
    CFormDialog dialog;
    ASSERT_TRUE(dialog.Create(kFormTemplate, &owner));
    const HWND hwndCombo = dialog.m_cbFirst.m_hWnd;
    // UpdateData runs the same exchange that bound the members at creation, in both directions
    // here. A member that already has a window must be passed over, or each call would try to
    // attach it a second time.
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_cbFirst.m_hWnd, hwndCombo);
    EXPECT_EQ(CWnd::FromHandle(hwndCombo), &dialog.m_cbFirst);
}

}  // namespace
}  // namespace zplat::test
