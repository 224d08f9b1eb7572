// The controls' own handling of the messages the system sends them: what each gives back and
// the state it leaves, through the system's wrappers and by plain SendMessageA.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/ComboBoxControl.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/ListViewControl.h"
#include "tests/platform/dialogs/DialogTest.h"

namespace zplat::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The dialog is created in the constructor, so its controls exist before a test body starts. It is
// a member of the derived class and is therefore destroyed before the owner window in the base.
class ControlMessages : public DialogTest {
protected:
    ControlMessages() { EXPECT_TRUE(dialog.Create(kFormTemplate, &owner)); }

    HWND Item(int nId) { return dialog.GetDlgItem(nId)->m_hWnd; }
    // Sends straight to the control's window, without the wrapper classes, so a test can compare
    // both ways in.
    LRESULT Send(int nId, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageA(Item(nId), message, wParam, lParam);
    }
    static LPARAM Text(const char* psz) { return reinterpret_cast<LPARAM>(psz); }

    CFormDialog dialog;
};

// One row of the combo box table: the calls to make, what they return in order, and the entries,
// selection and field they must leave behind. A selection of -1 means none.
struct ComboCase {
    const char* name;
    int nCombo;
    // Runs the messages, giving what each returned.
    std::function<std::vector<LRESULT>(CComboBox&)> run;
    std::vector<LRESULT> results;
    std::vector<std::string> entries;
    int nSelection;
    const char* pszText;  // the edit field's
};

TEST_F(ControlMessages, ComboBoxesKeepTheirEntriesSelectionAndField) {
    const std::vector<ComboCase> cases = {
        {"entries go at the end",
         kCombo,
         [](CComboBox& cb) -> std::vector<LRESULT> {
             // The elements of a braced list are evaluated from left to right, so the calls in
             // these lists reach the control in the order written. The expected results rely on
             // that.
             return {cb.AddString("b"), cb.AddString("a")};
         },
         {0, 1},
         {"b", "a"},
         -1,
         ""},
        {"a sorted one keeps them in order, without case, equal ones after",
         kSortedCombo,
         [](CComboBox& cb) -> std::vector<LRESULT> {
             // "b" goes to 0, "A" before it to 0, "c" to the end at 2. "a" equals "A" when case is
             // ignored and goes after it, to 1, which gives A, a, b, c.
             return {cb.AddString("b"), cb.AddString("A"), cb.AddString("c"), cb.AddString("a")};
         },
         {0, 0, 2, 1},
         {"A", "a", "b", "c"},
         -1,
         ""},
        {"the chosen entry stays chosen when one goes before it",
         kSortedCombo,
         [](CComboBox& cb) -> std::vector<LRESULT> {
             cb.AddString("m");
             // Kept in a variable because "a" must be added between choosing and asking. "m" is
             // chosen at 0, "a" then goes in at 0, and the selection follows "m" to 1.
             const int nSet = cb.SetCurSel(0);
             cb.AddString("a");
             return {nSet, cb.GetCurSel()};
         },
         {0, 1},
         {"a", "m"},
         1,
         "m"},
        {"choosing an entry shows it in the field",
         kCombo,
         [](CComboBox& cb) -> std::vector<LRESULT> {
             cb.AddString("one");
             cb.AddString("two");
             return {cb.SetCurSel(1), cb.GetCurSel(), cb.GetCount()};
         },
         {1, 1, 2},
         {"one", "two"},
         1,
         "two"},
        {"an index outside the entries leaves none chosen and the field empty",
         kCombo,
         [](CComboBox& cb) -> std::vector<LRESULT> {
             cb.AddString("one");
             cb.SetCurSel(0);
             // With one entry, 1 is the first index outside. Choosing -1 clears the selection and
             // also returns CB_ERR, so that result alone does not tell a refusal from a clearing.
             return {cb.SetCurSel(1), cb.GetCurSel(), cb.SetCurSel(-1)};
         },
         {CB_ERR, CB_ERR, CB_ERR},
         {"one"},
         -1,
         ""},
        {"emptying takes the entries, the selection and the field",
         kCombo,
         [](CComboBox& cb) -> std::vector<LRESULT> {
             cb.AddString("one");
             // An entry is chosen first so that the selection and the field have something to
             // lose.
             cb.SetCurSel(0);
             cb.ResetContent();
             return {cb.GetCount(), cb.GetCurSel()};
         },
         {0, CB_ERR},
         {},
         -1,
         ""},
        {"an entry's text and length, and none outside",
         kCombo,
         [](CComboBox& cb) -> std::vector<LRESULT> {
             cb.AddString("three");
             // Filled with x so that a zero at buffer[5] proves the terminator was written right
             // after the five letters of "three".
             char buffer[8] = "xxxxxxx";
             // Index 1 is just past the only entry and -1 is before it. The last message names a
             // valid entry but gives a null buffer, and must fail as well instead of writing.
             return {cb.GetLBTextLen(0),
                     cb.GetLBText(0, buffer),
                     buffer[5],
                     cb.GetLBTextLen(1),
                     cb.GetLBTextLen(-1),
                     cb.GetLBText(1, buffer),
                     ::SendMessageA(cb.m_hWnd, CB_GETLBTEXT, 0, 0)};
         },
         {5, 5, '\0', CB_ERR, CB_ERR, CB_ERR, CB_ERR},
         {"three"},
         -1,
         ""},
        {"a null text is an empty entry",
         kCombo,
         [](CComboBox& cb) -> std::vector<LRESULT> {
             // Sent as a plain message with an lParam of 0, which is the null text.
             return {::SendMessageA(cb.m_hWnd, CB_ADDSTRING, 0, 0)};
         },
         {0},
         {""},
         -1,
         ""},
        {"the field's text is the window text, and setting it chooses nothing",
         kCombo,
         [](CComboBox& cb) -> std::vector<LRESULT> {
             cb.AddString("one");
             // The text equals an entry, yet the selection stays CB_ERR: writing to the field does
             // not look the text up among the entries.
             cb.SetWindowText("one");
             return {::SendMessageA(cb.m_hWnd, WM_GETTEXTLENGTH, 0, 0), cb.GetCurSel()};
         },
         {3, CB_ERR},
         {"one"},
         -1,
         "one"},
    };
    // Each case runs on a dialog of its own, so entries and selections do not carry over from one
    // row to the next.
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFormDialog fresh;
        ASSERT_TRUE(fresh.Create(kFormTemplate, &owner));
        // The sorted one has no member: a wrapper of the test's own binds to it.
        CComboBox sorted;
        if (c.nCombo == kSortedCombo) {
            ASSERT_TRUE(sorted.SubclassWindow(fresh.GetDlgItem(kSortedCombo)->m_hWnd));
        }
        CComboBox& target = c.nCombo == kSortedCombo ? sorted : fresh.m_cbFirst;
        EXPECT_THAT(c.run(target), ElementsAreArray(c.results));
        // The messages have run by now; this reads the control's own state, so a right return
        // value with a wrong effect still fails. The cast also checks that the id belongs to a
        // combo box.
        const auto* pState = dynamic_cast<const ComboBoxControl*>(fresh.State().FindControl(c.nCombo));
        ASSERT_NE(pState, nullptr);
        EXPECT_THAT(pState->Entries(), ElementsAreArray(c.entries));
        EXPECT_EQ(pState->Selection(), c.nSelection);
        EXPECT_EQ(pState->Text(), c.pszText);
    }
}

TEST_F(ControlMessages, ListViewsKeepTheirColumnsAndRowsByPosition) {
    CListCtrl& list = dialog.m_lcRows;
    // "Value" goes in at 0 and "Name" before it, so the order becomes Name, Value, and then Notes.
    // The rows below do the same: "b", then "a" before it, then "c" asked for at 7 and placed at
    // 2.
    EXPECT_EQ(list.InsertColumn(0, "Value", LVCFMT_RIGHT, 80), 0);
    EXPECT_EQ(list.InsertColumn(0, "Name", LVCFMT_LEFT, 100), 0);
    EXPECT_EQ(list.InsertColumn(9, "Notes"), 2);  // beyond the last: appended, no width
    EXPECT_EQ(list.InsertColumn(-1, "None"), -1);

    EXPECT_EQ(list.InsertItem(0, "b"), 0);
    EXPECT_EQ(list.InsertItem(0, "a"), 0);
    EXPECT_EQ(list.InsertItem(7, "c"), 2);
    EXPECT_EQ(list.InsertItem(-1, "x"), -1);
    EXPECT_EQ(list.GetItemCount(), 3);

    EXPECT_TRUE(list.SetItemText(0, 1, "1"));
    EXPECT_TRUE(list.SetItemText(2, 2, "note"));
    // With three rows and three columns, row 3 and column 3 are the first ones outside. A refused
    // text returns FALSE and adds no row or column.
    EXPECT_FALSE(list.SetItemText(3, 1, "no row"));
    EXPECT_FALSE(list.SetItemText(0, 3, "no column"));
    EXPECT_FALSE(list.SetItemText(0, -1, "no column"));
    EXPECT_STREQ(list.GetItemText(0, 0), "a");
    EXPECT_STREQ(list.GetItemText(0, 1), "1");
    // A cell that was never given a text reads as empty, and so does a row that does not exist, as
    // row 5 below.
    EXPECT_STREQ(list.GetItemText(1, 1), "");
    EXPECT_STREQ(list.GetItemText(2, 2), "note");
    EXPECT_STREQ(list.GetItemText(5, 0), "");

    // A column inserted before others moves their texts along.
    EXPECT_EQ(list.InsertColumn(1, "Kind"), 1);
    EXPECT_STREQ(list.GetItemText(0, 1), "");
    // The columns are now Name, Kind, Value, Notes: "1" has moved from column 1 to 2, and "note"
    // from 2 to 3.
    EXPECT_STREQ(list.GetItemText(0, 2), "1");
    EXPECT_STREQ(list.GetItemText(2, 3), "note");

    const auto* pState = dynamic_cast<const ListViewControl*>(dialog.State().FindControl(kList));
    ASSERT_NE(pState, nullptr);
    ASSERT_EQ(pState->Columns().size(), 4U);
    EXPECT_EQ(pState->Columns()[0].strHeader, "Name");
    EXPECT_EQ(pState->Columns()[0].nWidth, 100);
    // Index 2 is "Value", inserted first and moved twice, and it still has its right alignment.
    // Index 3 is "Notes", which was given no width.
    EXPECT_EQ(pState->Columns()[2].nFormat, LVCFMT_RIGHT);
    EXPECT_EQ(pState->Columns()[3].nWidth, 0);

    // Deleting the items takes the rows only; the four columns stay, as the last check shows.
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(Send(kList, LVM_GETITEMCOUNT), 0);
    EXPECT_EQ(pState->Columns().size(), 4U);
}

TEST_F(ControlMessages, AListTextCopiesIntoTheBufferItIsGivenAndWholeIntoACString) {
    CListCtrl& list = dialog.m_lcRows;
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    const std::string longName(1000, 'n');
    list.InsertItem(0, longName.c_str());
    // Holds no terminator at first, so comparing it as a string below relies on the copy writing
    // one. A size of 4 leaves room for three characters and the zero, hence the result 3.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(list.GetItemText(0, 0, buffer, 4), 3);
    EXPECT_STREQ(buffer, "nnn");
    EXPECT_EQ(list.GetItemText(0, 0).GetLength(), 1000);
    // A null buffer gives 0 even though the size claims room for four.
    EXPECT_EQ(list.GetItemText(0, 0, nullptr, 4), 0);
}

TEST_F(ControlMessages, OnlyRadioButtonsHaveACheck) {
    struct CheckCase {
        int nId;
        WPARAM wSet;
        LRESULT expected;
    };
    // The rows run on one dialog in this order: the second clears the check the first has set.
    // Push buttons, the edit and the list are sent the same BM_SETCHECK and must still answer as
    // unchecked.
    const std::vector<CheckCase> cases = {
        {kRadioB1, BST_CHECKED, BST_CHECKED},
        {kRadioB1, BST_UNCHECKED, BST_UNCHECKED},
        {IDOK, BST_CHECKED, BST_UNCHECKED},
        {kApply, BST_CHECKED, BST_UNCHECKED},
        {kNumber, BST_CHECKED, 0},
        {kList, BST_CHECKED, 0},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.nId);
        Send(c.nId, BM_SETCHECK, c.wSet);
        EXPECT_EQ(Send(c.nId, BM_GETCHECK), c.expected);
    }
}

TEST_F(ControlMessages, WindowTextsGoThroughTheMessagesAndTruncateToTheBuffer) {
    CWnd* pName = dialog.GetDlgItem(kName);
    pName->SetWindowText("window text");
    EXPECT_EQ(pName->GetWindowTextLength(), 11);
    char buffer[7];
    // The text has 11 characters, and the size of 7 counts the terminator, so six are copied:
    // "window".
    EXPECT_EQ(pName->GetWindowText(buffer, 7), 6);
    EXPECT_STREQ(buffer, "window");
    // A size of 0 has no room even for the terminator, so the count is 0.
    EXPECT_EQ(Send(kName, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
    // A null text empties the window text.
    pName->SetWindowText(nullptr);
    EXPECT_EQ(pName->GetWindowTextLength(), 0);
}

}  // namespace
}  // namespace zplat::test
