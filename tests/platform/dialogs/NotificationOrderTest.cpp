// What a dialog's message map receives for each user action, and in which order: the focus
// leaving one control and reaching the next, the drop-down's close-up before the selection
// change, Enter and Escape by where the focus is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/DialogDriver.h"
#include "platform/loop/MessageLoop.h"
#include "tests/platform/dialogs/DialogTest.h"

namespace zplat::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// One row of the table. Whatever setUp causes is thrown away, so expected lists just what the
// action itself sends. The match is exact: a missing, extra or reordered note fails the row, and
// an empty list means the action must send nothing.
struct ActionCase {
    const char* name;
    std::function<void(DialogDriver&)> setUp;  // before the notes are taken
    // Gives back the driver's own result, which has to be true even in rows that expect no notes:
    // picking the entry already chosen is an accepted action without effect, not a refused one.
    std::function<bool(DialogDriver&)> action;
    std::vector<std::string> expected;
};

class NotificationOrder : public DialogTest {};

TEST_F(NotificationOrder, EachUserActionReachesTheMessageMapInTheSystemsOrder) {
    // Starts from the focus that creation leaves. The rows for the radio button and the list
    // expect no kill-focus note from this state, so the control focused first must be one whose
    // loss of focus writes none.
    auto none = [](DialogDriver&) {};
    // Focusing beforehand keeps CBN_SETFOCUS out of the expected lists, because the notes are
    // cleared after setUp.
    auto focusCombo = [](DialogDriver& d) { d.Focus(kCombo); };
    // Opening the list also leaves the focus in the combo box, which is why moving on to kNumber
    // expects CBN_KILLFOCUS after the close-up.
    auto openCombo = [](DialogDriver& d) { d.OpenDropDown(kCombo); };
    // Type sends one update and change pair per character, so "12" gives two pairs, while Edit
    // replaces the text in one go, so "10" gives one. Edit with "0" gives none, since the field
    // already shows the 0 of m_lNumber. A right-click at row 3 reports row -1, because the list
    // holds just rows 0 and 1.
    const std::vector<ActionCase> cases = {
        {"a keyboard pick in the closed combo box",
         focusCombo,
         [](DialogDriver& d) { return d.SelectEntry(kCombo, 1); },
         {"CBN_SELCHANGE 100"}},
        {"a keyboard pick of the entry already chosen",
         [](DialogDriver& d) { d.SelectEntry(kCombo, 1); },
         [](DialogDriver& d) { return d.SelectEntry(kCombo, 1); },
         {}},
        {"opening the drop-down",
         focusCombo,
         [](DialogDriver& d) { return d.OpenDropDown(kCombo); },
         {"CBN_DROPDOWN 100"}},
        {"closing it with a new choice",
         openCombo,
         [](DialogDriver& d) { return d.CloseDropDown(kCombo, 2); },
         {"CBN_CLOSEUP 100", "CBN_SELCHANGE 100"}},
        {"closing it with the entry already chosen",
         [](DialogDriver& d) {
             // Entry 2 has to be chosen before the list opens, so that closing on 2 changes
             // nothing and sends the close-up alone. In the row with a new choice nothing was
             // selected before, and the same CloseDropDown(kCombo, 2) adds CBN_SELCHANGE.
             d.SelectEntry(kCombo, 2);
             d.OpenDropDown(kCombo);
         },
         [](DialogDriver& d) { return d.CloseDropDown(kCombo, 2); },
         {"CBN_CLOSEUP 100"}},
        {"closing it without a choice",
         openCombo,
         [](DialogDriver& d) { return d.CloseDropDown(kCombo); },
         {"CBN_CLOSEUP 100"}},
        {"moving the focus away from an open drop-down",
         openCombo,
         [](DialogDriver& d) { return d.Focus(kNumber); },
         {"CBN_CLOSEUP 100", "CBN_KILLFOCUS 100", "EN_SETFOCUS 101"}},
        {"typing into the combo box's field",
         focusCombo,
         [](DialogDriver& d) { return d.Type(kCombo, "ab"); },
         {"CBN_EDITUPDATE 100", "CBN_EDITCHANGE 100", "CBN_EDITUPDATE 100", "CBN_EDITCHANGE 100"}},
        {"typing into an edit from the combo box",
         focusCombo,
         [](DialogDriver& d) { return d.Type(kNumber, "12"); },
         {"CBN_KILLFOCUS 100", "EN_SETFOCUS 101", "EN_UPDATE 101", "EN_CHANGE 101", "EN_UPDATE 101",
          "EN_CHANGE 101"}},
        {"an edit in place, as a display's field makes it",
         [](DialogDriver& d) { d.Focus(kNumber); },
         [](DialogDriver& d) { return d.Edit(kNumber, "10"); },
         {"EN_UPDATE 101", "EN_CHANGE 101"}},
        {"an edit in place from the combo box",
         focusCombo,
         [](DialogDriver& d) { return d.Edit(kNumber, "5"); },
         {"CBN_KILLFOCUS 100", "EN_SETFOCUS 101", "EN_UPDATE 101", "EN_CHANGE 101"}},
        {"an edit that leaves the field as it was",
         [](DialogDriver& d) { d.Focus(kNumber); },
         [](DialogDriver& d) { return d.Edit(kNumber, "0"); },
         {}},
        {"an edit in place of the combo box's field",
         focusCombo,
         [](DialogDriver& d) { return d.Edit(kCombo, "tw"); },
         {"CBN_EDITUPDATE 100", "CBN_EDITCHANGE 100"}},
        {"moving from one edit to the next",
         [](DialogDriver& d) { d.Focus(kNumber); },
         [](DialogDriver& d) { return d.Focus(kCount); },
         {"EN_KILLFOCUS 101", "EN_SETFOCUS 102"}},
        {"clicking OK from an edit",
         [](DialogDriver& d) { d.Focus(kNumber); },
         [](DialogDriver& d) { return d.Click(IDOK); },
         {"EN_KILLFOCUS 101", "OnOK"}},
        {"Enter in a one-line edit",
         [](DialogDriver& d) { d.Focus(kNumber); },
         [](DialogDriver& d) { return d.PressEnter(); },
         {"OnOK"}},
        {"Enter in a multi-line edit that wants it",
         [](DialogDriver& d) { d.Focus(kNotes); },
         [](DialogDriver& d) { return d.PressEnter(); },
         {"EN_CHANGE 104"}},
        {"Enter in a multi-line edit that does not",
         [](DialogDriver& d) { d.Focus(kMemo); },
         [](DialogDriver& d) { return d.PressEnter(); },
         {"OnOK"}},
        {"Enter on a push button that is not the default",
         [](DialogDriver& d) { d.Focus(kApply); },
         [](DialogDriver& d) { return d.PressEnter(); },
         {"BN_CLICKED 107"}},
        {"Enter with the drop-down open",
         openCombo,
         [](DialogDriver& d) { return d.PressEnter(); },
         {"CBN_CLOSEUP 100"}},
        {"Escape", none, [](DialogDriver& d) { return d.PressEscape(); }, {"OnCancel"}},
        {"Escape with the drop-down open",
         openCombo,
         [](DialogDriver& d) { return d.PressEscape(); },
         {"CBN_CLOSEUP 100"}},
        {"the close box", none, [](DialogDriver& d) { return d.ClickCloseBox(); }, {"OnCancel"}},
        {"clicking a radio button",
         none,
         [](DialogDriver& d) { return d.Click(kRadioA2); },
         {"BN_CLICKED 111"}},
        {"clicking a radio button from an edit",
         [](DialogDriver& d) { d.Focus(kCount); },
         [](DialogDriver& d) { return d.Click(kRadioA1); },
         {"EN_KILLFOCUS 102", "BN_CLICKED 110"}},
        {"right-clicking a row",
         none,
         [](DialogDriver& d) { return d.RightClickRow(kList, 1); },
         {"NM_SETFOCUS 130", "NM_RCLICK 130 row 1"}},
        {"right-clicking below the rows",
         none,
         [](DialogDriver& d) { return d.RightClickRow(kList, 3); },
         {"NM_SETFOCUS 130", "NM_RCLICK 130 row -1"}},
        {"right-clicking the list from an edit",
         [](DialogDriver& d) { d.Focus(kNumber); },
         [](DialogDriver& d) { return d.RightClickRow(kList, 0); },
         {"EN_KILLFOCUS 101", "NM_SETFOCUS 130", "NM_RCLICK 130 row 0"}},
        {"leaving the list",
         [](DialogDriver& d) { d.Focus(kList); },
         [](DialogDriver& d) { return d.Focus(kCombo); },
         {"NM_KILLFOCUS 130", "CBN_SETFOCUS 100"}},
        {"resizing", none, [](DialogDriver& d) { return d.Resize(400, 300); }, {"WM_SIZE 400x300"}},
        {"resizing to the size it has", none, [](DialogDriver& d) { return d.Resize(450, 325); }, {}},
    };
    // A new dialog for each row keeps focus, selection and an open list from leaking into the next
    // one, so rows can be added or moved freely.
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFormDialog dialog;
        ASSERT_TRUE(dialog.Create(kFormTemplate, &owner));
        // Added after Create, when m_cbFirst is bound to its control. The combo box is unsorted,
        // so the indexes follow this order: 0 is "zero", 1 is "one", 2 is "two".
        for (const char* pszEntry : {"zero", "one", "two"}) dialog.m_cbFirst.AddString(pszEntry);
        dialog.m_lcRows.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
        dialog.m_lcRows.InsertItem(0, "first");
        dialog.m_lcRows.InsertItem(1, "second");
        DialogDriver driver(dialog);
        c.setUp(driver);
        // Drops the notes of the creation and of setUp. It has to stay between setUp and the
        // action, or the exact match below would see both.
        dialog.notes.clear();
        EXPECT_TRUE(c.action(driver));
        EXPECT_THAT(dialog.notes, ElementsAreArray(c.expected));
    }
}

// The same messages, when the user cannot make them, do nothing at all.
TEST_F(NotificationOrder, WhatTheUserCannotDoIsRefusedWithoutANotification) {
    // The counterpart of ActionCase: here the action must return false. The template is part of
    // the row because the resizing case needs a form without a sizing border.
    struct Refused {
        const char* name;
        UINT nTemplate;
        std::function<bool(DialogDriver&)> action;
    };
    const std::vector<Refused> cases = {
        {"a click on a text", kFormTemplate, [](DialogDriver& d) { return d.Click(IDC_STATIC); }},
        {"a pick outside the entries", kFormTemplate,
         [](DialogDriver& d) { return d.SelectEntry(kCombo, 3); }},
        {"a pick in an edit", kFormTemplate, [](DialogDriver& d) { return d.SelectEntry(kNumber, 0); }},
        {"closing a drop-down that is not open", kFormTemplate,
         [](DialogDriver& d) { return d.CloseDropDown(kCombo); }},
        {"typing into a button", kFormTemplate, [](DialogDriver& d) { return d.Type(IDOK, "x"); }},
        {"an edit of a button", kFormTemplate, [](DialogDriver& d) { return d.Edit(IDOK, "x"); }},
        {"right-clicking a combo box as a list", kFormTemplate,
         [](DialogDriver& d) { return d.RightClickRow(kCombo, 0); }},
        {"a control the dialog does not have", kFormTemplate, [](DialogDriver& d) { return d.Click(4242); }},
        {"resizing a dialog without a sizing border", kSmallTemplate,
         [](DialogDriver& d) { return d.Resize(10, 10); }},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        CFormDialog dialog(c.nTemplate);
        ASSERT_TRUE(dialog.Create(c.nTemplate, &owner));
        // With three entries the valid indexes are 0 to 2, so the pick of 3 is refused for being
        // one past the end and not because the list is empty.
        for (const char* pszEntry : {"zero", "one", "two"}) dialog.m_cbFirst.AddString(pszEntry);
        dialog.notes.clear();
        DialogDriver driver(dialog);
        EXPECT_FALSE(c.action(driver));
        // Checked along with the false result because a refusal has to come before the focus
        // moves: a driver that first focused kNumber and then refused the pick would leave
        // EN_SETFOCUS 101 here.
        EXPECT_THAT(dialog.notes, IsEmpty());
    }
}

TEST_F(NotificationOrder, AHiddenDialogTakesNoInput) {
    CFormDialog dialog;
    ASSERT_TRUE(dialog.Create(kFormTemplate, &owner));
    DialogDriver driver(dialog);
    ASSERT_TRUE(driver.PressEscape());  // ends it: a modeless dialog stays, hidden
    // Removes the OnCancel that Escape has just written, so that the final check sees the refused
    // input alone.
    dialog.notes.clear();

    // The window still exists, so the refusals below come from its being hidden and not from a
    // missing window.
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
    EXPECT_FALSE(dialog.IsWindowVisible());
    // These three would all be accepted on the visible form, as the action table shows for Enter
    // and the radio button.
    EXPECT_FALSE(driver.PressEnter());
    EXPECT_FALSE(driver.Click(kRadioA1));
    EXPECT_FALSE(driver.Type(kNumber, "1"));
    EXPECT_THAT(dialog.notes, IsEmpty());
}

// Typing is select-all-and-type: the first character replaces the text; "\n" is Enter.
TEST_F(NotificationOrder, TypingReplacesTheTextAndEnterBreaksTheLineWhereTheFieldWantsIt) {
    CFormDialog dialog;
    ASSERT_TRUE(dialog.Create(kFormTemplate, &owner));
    DialogDriver driver(dialog);
    CWnd* pNotes = dialog.GetDlgItem(kNotes);
    CWnd* pName = dialog.GetDlgItem(kName);
    // Old contents in both fields show that typing replaces the text instead of adding to it.
    pNotes->SetWindowText("old text");
    pName->SetWindowText("old");

    // kNotes has ES_WANTRETURN, so the Enter between the words is stored as "\r\n" and does not
    // reach the OK button; the dialog is therefore still visible below.
    ASSERT_TRUE(driver.Type(kNotes, "one\ntwo"));
    CString strNotes;
    pNotes->GetWindowText(strNotes);
    EXPECT_STREQ(strNotes, "one\r\ntwo");
    EXPECT_TRUE(dialog.IsWindowVisible());

    // The focus stays in kNotes after this, which is where the EN_KILLFOCUS 104 expected below
    // comes from.
    dialog.notes.clear();
    // Type still returns true although the dialog ends halfway through: "new" arrives, Enter runs
    // OnOK, and "lost" finds a hidden dialog. The typing itself leaves no notes, as CFormDialog
    // has no handler for changes of kName.
    ASSERT_TRUE(driver.Type(kName, "new\nlost"));
    CString strName;
    // pName can still be read because ending a modeless dialog hides its window and does not
    // destroy it.
    pName->GetWindowText(strName);
    EXPECT_STREQ(strName, "new");  // Enter pressed OK, which ended the dialog
    EXPECT_THAT(dialog.notes, ElementsAre("EN_KILLFOCUS 104", "OnOK"));
    EXPECT_FALSE(dialog.IsWindowVisible());
}

TEST_F(NotificationOrder, TypingAnEmptyTextDeletesWhatTheFieldHolds) {
    CFormDialog dialog;
    ASSERT_TRUE(dialog.Create(kFormTemplate, &owner));
    DialogDriver driver(dialog);
    dialog.GetDlgItem(kNumber)->SetWindowText("12");
    // Focused before the notes are cleared, so that EN_SETFOCUS 101 does not appear among the
    // notes of the deletion.
    driver.Focus(kNumber);
    dialog.notes.clear();

    // Both characters of "12" go in a single deletion, so one update and change pair is expected,
    // not two.
    ASSERT_TRUE(driver.Type(kNumber, ""));
    EXPECT_EQ(dialog.GetDlgItem(kNumber)->GetWindowTextLength(), 0);
    EXPECT_THAT(dialog.notes, ElementsAre("EN_UPDATE 101", "EN_CHANGE 101"));
    dialog.notes.clear();
    // The field is empty by now: the call still succeeds, but with nothing to delete it must not
    // report a change.
    ASSERT_TRUE(driver.Type(kNumber, ""));
    EXPECT_THAT(dialog.notes, IsEmpty());
}

}  // namespace
}  // namespace zplat::test
