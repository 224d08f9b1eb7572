// A control's revision, by which a renderer knows what to show again: every change of what the
// control holds moves it, by the program's calls and by the user's actions; asking moves nothing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/dialogs/ControlMessages.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "tests/platform/dialogs/DialogTest.h"

namespace zplat::test {
namespace {

struct RevisionCase {
    const char* name;
    int nControl;  // whose revision is watched
    std::function<void(CFormDialog&, DialogDriver&)> change;
    bool bMoves;
};

class ControlRevision : public DialogTest {};

TEST_F(ControlRevision, MovesWithEveryChangeAndOnlyThen) {
    const std::vector<RevisionCase> cases = {
        {"an entry added", kCombo, [](CFormDialog& f, DialogDriver&) { f.m_cbFirst.AddString("three"); },
         true},
        {"the choice set", kCombo, [](CFormDialog& f, DialogDriver&) { f.m_cbFirst.SetCurSel(1); }, true},
        {"the entries dropped", kCombo, [](CFormDialog& f, DialogDriver&) { f.m_cbFirst.ResetContent(); },
         true},
        {"a keyboard pick", kCombo, [](CFormDialog&, DialogDriver& d) { d.SelectEntry(kCombo, 2); }, true},
        {"the drop-down opened", kCombo, [](CFormDialog&, DialogDriver& d) { d.OpenDropDown(kCombo); }, true},
        {"typing into the field", kCombo, [](CFormDialog&, DialogDriver& d) { d.Type(kCombo, "x"); }, true},
        {"the entries counted", kCombo, [](CFormDialog& f, DialogDriver&) { f.m_cbFirst.GetCount(); }, false},
        {"a field's text set", kNumber,
         [](CFormDialog& f, DialogDriver&) { f.GetDlgItem(kNumber)->SetWindowText("12"); }, true},
        {"a field shown by UpdateData(FALSE)", kNumber,
         [](CFormDialog& f, DialogDriver&) {
             f.m_lNumber = 33;
             f.UpdateData(FALSE);
         },
         true},
        {"an edit by the user", kNumber, [](CFormDialog&, DialogDriver& d) { d.Edit(kNumber, "9"); }, true},
        {"the focus given", kNumber, [](CFormDialog&, DialogDriver& d) { d.Focus(kNumber); }, false},
        {"a radio button checked by the program", kRadioA2,
         [](CFormDialog& f, DialogDriver&) { f.GetDlgItem(kRadioA2)->SendMessage(BM_SETCHECK, BST_CHECKED); },
         true},
        {"the other one of its group cleared by a click", kRadioA1,
         [](CFormDialog&, DialogDriver& d) { d.Click(kRadioA3); }, true},
        {"a radio button of another group clicked", kRadioA1,
         [](CFormDialog&, DialogDriver& d) { d.Click(kRadioB2); }, false},
        {"a row inserted", kList, [](CFormDialog& f, DialogDriver&) { f.m_lcRows.InsertItem(2, "third"); },
         true},
        {"a cell's text set", kList, [](CFormDialog& f, DialogDriver&) { f.m_lcRows.SetItemText(0, 0, "x"); },
         true},
        {"a cell's text set to the text it holds", kList,
         [](CFormDialog& f, DialogDriver&) { f.m_lcRows.SetItemText(1, 0, "second"); }, false},
        {"a column inserted", kList,
         [](CFormDialog& f, DialogDriver&) { f.m_lcRows.InsertColumn(1, "Value", LVCFMT_RIGHT, 100); }, true},
        {"the rows deleted", kList, [](CFormDialog& f, DialogDriver&) { f.m_lcRows.DeleteAllItems(); }, true},
        {"a row right-clicked", kList, [](CFormDialog&, DialogDriver& d) { d.RightClickRow(kList, 1); },
         true},
        {"a cell read", kList, [](CFormDialog& f, DialogDriver&) { f.m_lcRows.GetItemText(0, 0); }, false},
    };
    for (const RevisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFormDialog dialog;
        ASSERT_TRUE(dialog.Create(kFormTemplate, &owner));
        for (const char* pszEntry : {"zero", "one", "two"}) dialog.m_cbFirst.AddString(pszEntry);
        dialog.m_lcRows.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
        dialog.m_lcRows.InsertItem(0, "first");
        dialog.m_lcRows.InsertItem(1, "second");
        dialog.GetDlgItem(kRadioA1)->SendMessage(BM_SETCHECK, BST_CHECKED);
        const ControlWindow* pControl = dialog.State().FindControl(c.nControl);
        ASSERT_NE(pControl, nullptr);
        const std::uint64_t nBefore = pControl->Revision();
        DialogDriver driver(dialog);
        c.change(dialog, driver);
        EXPECT_EQ(pControl->Revision() != nBefore, c.bMoves);
    }
}

}  // namespace
}  // namespace zplat::test
