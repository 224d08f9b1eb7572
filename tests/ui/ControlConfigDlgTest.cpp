// The configuration dialog driven as a user would: templates from the host's folder, the numbers
// of the scale, the description field, refused entries, OK and Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "platform/loop/Clock.h"
#include "platform/render/TextRenderer.h"
#include "tests/platform/files/FilesFixture.h"
#include "tests/support/FakeCommonTools.h"
#include "tests/support/ScriptedDialogPresenter.h"
#include "tests/support/ScriptedPresenter.h"
#include "tests/support/Snapshot.h"
#include "ui/CControlConfigDlg.h"
#include "ui/ConfigTemplate.h"

namespace zarn::test {
namespace {

using zplat::DialogDriver;

// Every key word once, each on its own line, so a test sees which number went where.
constexpr const char* kScaleTemplate =
    "NAME TOREPLACE\r\n"
    "DU REPLACEDISPLAYUPPER\r\nDL REPLACEDISPLAYLOWER\r\n"
    "RU REPLACEREALUPPER\r\nRL REPLACEREALLOWER\r\n"
    "PU REPLACEPHYSUPPER\r\nPL REPLACEPHYSLOWER\r\n"
    "ST REPLACEDISPLAYSTEP";

// Builds by hand the text kScaleTemplate must turn into, numbers written with a trailing ".0". The
// parameters run upper before lower for display, real and physical, then the step, so
// Filled("GAIN", 12) differs from the defaults just in "DU 12.0".
std::string Filled(const std::string& strName, int nDisplayUpper = 255, int nDisplayLower = 0,
                   int nRealUpper = 255, int nRealLower = 0, int nPhysUpper = 255, int nPhysLower = 0,
                   int nStep = 25) {
    auto number = [](int n) { return std::to_string(n) + ".0"; };
    return "NAME " + strName + "\r\nDU " + number(nDisplayUpper) + "\r\nDL " + number(nDisplayLower) +
           "\r\nRU " + number(nRealUpper) + "\r\nRL " + number(nRealLower) + "\r\nPU " + number(nPhysUpper) +
           "\r\nPL " + number(nPhysLower) + "\r\nST " + number(nStep);
}

// Reads the text the control holds now, which can differ from the dialog's members until a field
// is left or OK is pressed. nId must name a control of the dialog, since GetDlgItem's result is
// used directly.
std::string FieldText(DialogDriver& d, int nId) {
    CString strText;
    d.Dialog().GetDlgItem(nId)->GetWindowText(strText);
    return std::string(strText.View());
}

class ControlConfigDialog : public ::testing::Test {
protected:
    ControlConfigDialog() {
        tools.information["APPPATH"] = files_test::WindowsForm(folder.root / "App");
        // Listed case-blind: "Bar" before "scale".
        folder.MakeFile("App/Templates/scale.desc", kScaleTemplate);
        // Entry 0 in the combo, with two key words only: changes to numbers other than Real Upper
        // cannot show in it. Tests that watch other numbers therefore pick entry 1, scale.desc,
        // first.
        folder.MakeFile("App/Templates/Bar.desc", "BAR TOREPLACE REPLACEREALUPPER");
    }

    // Runs the dialog for GAIN; each step runs once the dialog's loop is idle, in turn.
    INT_PTR Run(std::vector<std::function<void(DialogDriver&)>> steps) {
        // The dialog must have its tools before DoModal, because APPPATH, where it finds the
        // Templates folder, comes from them.
        dialog.m_pCommonTools = &tools;
        dialog.SetVarName("GAIN");
        for (auto& step : steps) dialogs.Then(IDD_CONTROL_CONFIG_DIALOG, step);
        const INT_PTR nResult = dialog.DoModal();
        // When the steps run out with the dialog still open, the presenter dismisses it and counts
        // that. Without this check a test expecting IDCANCEL could pass although its own steps
        // never closed the dialog.
        EXPECT_EQ(dialogs.nUnscripted, 0) << "the dialog outlived its script";
        return nResult;
    }
    // For use after Run: the dialog's window is gone by then, so the result is read from the
    // member rather than with FieldText.
    std::string Description() const { return std::string(dialog.m_strDescription.View()); }

    zplat::ManualClock clock;
    zplat::ScopedClock scope{clock};
    zplat::ScriptedDialogPresenter dialogs;
    // No test here queues an answer, so a complaint box is recorded in shown and closed with its
    // CloseAnswer, and the dialog step that caused it goes on.
    zplat::ScriptedPresenter boxes;
    files_test::TempFolder folder;
    FakeCommonTools tools;
    CControlConfigDlg dialog;
};

TEST_F(ControlConfigDialog, OpensWithTheFirstTemplateFilledWithTheNameAndTheDefaults) {
    std::string strShown;
    EXPECT_EQ(Run({[&](DialogDriver& d) {
                  CComboBox& combo = dialog.m_cbTemplates;
                  ASSERT_EQ(combo.GetCount(), 2);
                  CString strEntry;
                  combo.GetLBText(0, strEntry);
                  EXPECT_STREQ(strEntry, "Bar");
                  EXPECT_EQ(combo.GetCurSel(), 0);
                  EXPECT_EQ(dialog.m_nTemplate, 0);
                  // The default 255 stands in the field as "255" but goes into the description as
                  // "255.0", and TOREPLACE becomes the variable's name.
                  EXPECT_EQ(FieldText(d, IDC_DESCRIPTION), "BAR GAIN 255.0");
                  // Every number field shows its default.
                  for (auto [nId, strValue] : {std::pair{IDC_PHYS_UPPER, "255"},
                                               {IDC_PHYS_LOWER, "0"},
                                               {IDC_REAL_UPPER, "255"},
                                               {IDC_REAL_LOWER, "0"},
                                               {IDC_DISPLAY_UPPER, "255"},
                                               {IDC_DISPLAY_LOWER, "0"},
                                               {IDC_DISPLAY_STEP, "25"}})
                      EXPECT_EQ(FieldText(d, nId), strValue) << nId;
                  d.PressEnter();
              }}),
              IDOK);
    EXPECT_EQ(Description(), "BAR GAIN 255.0");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ControlConfigDialog, ADropDownChoiceReplacesTheWholeTextAndClosingWithoutOneChangesNothing) {
    EXPECT_EQ(Run({[&](DialogDriver& d) {
                  d.OpenDropDown(IDC_TEMPLATE_COMBO);
                  d.CloseDropDown(IDC_TEMPLATE_COMBO, 1);
                  EXPECT_EQ(dialog.m_nTemplate, 1);
                  EXPECT_EQ(FieldText(d, IDC_DESCRIPTION), Filled("GAIN"));
                  d.OpenDropDown(IDC_TEMPLATE_COMBO);
                  d.CloseDropDown(IDC_TEMPLATE_COMBO);
                  EXPECT_EQ(dialog.m_nTemplate, 1);
                  EXPECT_EQ(FieldText(d, IDC_DESCRIPTION), Filled("GAIN"));
                  // Picking with the keyboard, the list closed, is no choice of template.
                  d.SelectEntry(IDC_TEMPLATE_COMBO, 0);
                  // m_nTemplate, not the combo's own selection, decides which template is filled:
                  // entry 0 is selected now, yet OK below still yields the text of scale.desc.
                  EXPECT_EQ(dialog.m_nTemplate, 1);
                  EXPECT_EQ(FieldText(d, IDC_DESCRIPTION), Filled("GAIN"));
                  d.Click(IDOK);
              }}),
              IDOK);
    EXPECT_EQ(Description(), Filled("GAIN"));
}

// Leaving any number field shows its number at once, "Physical Upper" included; a negative number
// is taken by every field but the display step.
TEST_F(ControlConfigDialog, LeavingANumberFieldFillsTheTemplateWithIt) {
    struct Case {
        int nId;
        const char* pszTyped;
        std::string strExpected;
    };
    // Arguments before the changed one repeat the defaults. Spaces around a number and a plus sign
    // are accepted: " 12 " gives 12.0 and "+9" gives 9.0. The step's 2147483648 is 2^31, one more
    // than a 32-bit int holds; the unsigned field takes it, and the text shows the same 32 bits
    // read as signed, -2147483648.0.
    const Case cases[] = {
        {IDC_REAL_UPPER, "100", Filled("GAIN", 255, 0, 100)},
        {IDC_REAL_LOWER, "-7", Filled("GAIN", 255, 0, 255, -7)},
        {IDC_DISPLAY_UPPER, " 12 ", Filled("GAIN", 12)},
        {IDC_DISPLAY_LOWER, "-2147483648", Filled("GAIN", 255, -2147483648)},
        {IDC_PHYS_UPPER, "+9", Filled("GAIN", 255, 0, 255, 0, 9)},
        {IDC_PHYS_LOWER, "-1", Filled("GAIN", 255, 0, 255, 0, 255, -1)},
        {IDC_DISPLAY_STEP, "2147483648", Filled("GAIN", 255, 0, 255, 0, 255, 0, -2147483648)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nId);
        // A new dialog for each case, so a number typed in an earlier case cannot show up in a
        // later expected text.
        CControlConfigDlg fresh;
        fresh.m_pCommonTools = &tools;
        fresh.SetVarName("GAIN");
        dialogs.Then(IDD_CONTROL_CONFIG_DIALOG, [&](DialogDriver& d) {
            d.OpenDropDown(IDC_TEMPLATE_COMBO);
            d.CloseDropDown(IDC_TEMPLATE_COMBO, 1);
            d.Type(c.nId, c.pszTyped);
            EXPECT_EQ(FieldText(d, IDC_DESCRIPTION), Filled("GAIN")) << "before leaving";
            d.Focus(IDC_TEMPLATE_COMBO);
            EXPECT_EQ(FieldText(d, IDC_DESCRIPTION), c.strExpected);
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(fresh.DoModal(), IDCANCEL);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ControlConfigDialog, TypingInTheDescriptionIsUndoneWhenItIsLeftWhileATemplateIsInUse) {
    EXPECT_EQ(Run({[&](DialogDriver& d) {
                  d.Type(IDC_DESCRIPTION, "my own text");
                  EXPECT_EQ(FieldText(d, IDC_DESCRIPTION), "my own text");
                  d.Focus(IDC_REAL_UPPER);
                  EXPECT_EQ(FieldText(d, IDC_DESCRIPTION), "BAR GAIN 255.0");
                  d.Type(IDC_DESCRIPTION, "typed, then OK");
                  // OK refills the text from the template too, so what was typed last does not
                  // reach m_strDescription.
                  d.Click(IDOK);
              }}),
              IDOK);
    EXPECT_EQ(Description(), "BAR GAIN 255.0");
}

TEST_F(ControlConfigDialog, OkTakesTheNumbersAsTheFieldsHoldThemEvenUnleft) {
    EXPECT_EQ(Run({[&](DialogDriver& d) {
                  d.OpenDropDown(IDC_TEMPLATE_COMBO);
                  d.CloseDropDown(IDC_TEMPLATE_COMBO, 1);
                  d.Type(IDC_DISPLAY_STEP, "5\n");  // Enter in the field: OK without leaving it
              }}),
              IDOK);
    // The step is 5 rather than the default 25, so OK itself reads the fields before it fills the
    // template; there was no focus change to do it.
    EXPECT_EQ(Description(), Filled("GAIN", 255, 0, 255, 0, 255, 0, 5));
    EXPECT_EQ(dialog.m_uDisplayStep, 5u);
}

TEST_F(ControlConfigDialog, WithoutTemplatesItIsAPlainEditorAndOkGivesTheTextAsTyped) {
    // The template files still exist, but without APPPATH the dialog cannot find their folder, so
    // the list stays empty and m_nTemplate ends as -1.
    tools.information.erase("APPPATH");
    EXPECT_EQ(Run({[&](DialogDriver& d) {
                  EXPECT_EQ(dialog.m_cbTemplates.GetCount(), 0);
                  // In this field "\n" starts a new line, read back as "\r\n", whereas in a number
                  // field it presses OK.
                  d.Type(IDC_DESCRIPTION, "FADER GAIN\nMIN 0");
                  d.Type(IDC_REAL_UPPER, "100");
                  // The number 100 is still read into m_lRealUpper, but with m_nTemplate at -1
                  // leaving the field does not touch the typed text.
                  d.Focus(IDC_DESCRIPTION);
                  d.OpenDropDown(IDC_TEMPLATE_COMBO);
                  d.CloseDropDown(IDC_TEMPLATE_COMBO);
                  EXPECT_EQ(FieldText(d, IDC_DESCRIPTION), "FADER GAIN\r\nMIN 0");
                  d.Click(IDOK);
              }}),
              IDOK);
    EXPECT_EQ(dialog.m_nTemplate, -1);
    EXPECT_EQ(Description(), "FADER GAIN\r\nMIN 0");
    EXPECT_EQ(dialog.m_lRealUpper, 100);
}

// A field that can't be read is complained about once per attempt to leave it or to end the
// dialog; the filling stops, the entry stays for the user to mend, and OK keeps the dialog open.
TEST_F(ControlConfigDialog, ARefusedEntryIsShownOnceKeepsItsTextAndKeepsTheDialogOpen) {
    auto complaints = [&] { return boxes.shown.size(); };
    EXPECT_EQ(Run({[&](DialogDriver& d) {
                       d.OpenDropDown(IDC_TEMPLATE_COMBO);
                       d.CloseDropDown(IDC_TEMPLATE_COMBO, 1);
                       d.Type(IDC_DISPLAY_UPPER, "12");  // read before the refused field
                       d.Type(IDC_REAL_UPPER, "abc");
                       d.Focus(IDC_REAL_LOWER);
                       ASSERT_EQ(complaints(), 1u);
                       EXPECT_EQ(boxes.shown[0].strText, zplat::kEnterIntegerText);
                       EXPECT_EQ(d.Dialog().State().FocusedControl(),
                                 d.Dialog().State().FindControl(IDC_REAL_UPPER));
                       EXPECT_EQ(FieldText(d, IDC_REAL_UPPER), "abc");
                       // Leaving Display Upper for Real Upper filled in 12; the refusal filled nothing.
                       EXPECT_EQ(FieldText(d, IDC_DESCRIPTION), Filled("GAIN", 12));

                       // Clicking OK: leaving the field is refused, so OK is not pressed.
                       d.Click(IDOK);
                       EXPECT_EQ(complaints(), 2u);
                       EXPECT_TRUE(d.Dialog().IsWindowVisible());
                       // Enter in the field: OK refuses it once and the dialog stays.
                       d.PressEnter();
                       // Enter moves no focus, so this third box comes from OK reading the fields,
                       // where the second came from the refused attempt to leave.
                       EXPECT_EQ(complaints(), 3u);
                       EXPECT_TRUE(d.Dialog().IsWindowVisible());
                       EXPECT_EQ(FieldText(d, IDC_REAL_UPPER), "abc");
                   },
                   [&](DialogDriver& d) {
                       d.Type(IDC_REAL_UPPER, "100");
                       // Moving on to the step field leaves Real Upper, whose 100 is accepted
                       // without a box. The -1 is refused later, with a text of its own, because
                       // the step takes no negative number.
                       d.Type(IDC_DISPLAY_STEP, "-1");
                       EXPECT_EQ(complaints(), 3u) << "Real Upper reads now";
                       d.Focus(IDC_REAL_LOWER);
                       EXPECT_EQ(complaints(), 4u) << "leaving the display step";
                       EXPECT_EQ(boxes.shown.back().strText, zplat::kEnterPositiveIntegerText);
                       d.Type(IDC_DISPLAY_STEP, "3\n");
                   }}),
              IDOK);
    EXPECT_EQ(complaints(), 4u);
    // 12 comes from the first step, 100 and 3 from the second: the refusals in between lost none
    // of the accepted numbers.
    EXPECT_EQ(Description(), Filled("GAIN", 12, 0, 100, 0, 255, 0, 3));
}

// Each way of leaving needs two steps: the first puts an unreadable entry in a number field, the
// second ends the dialog at the next idle time with that entry still there.
TEST_F(ControlConfigDialog, CancelEscapeAndTheCloseBoxEndItWithCancel) {
    using Step = zplat::ScriptedDialogPresenter::Step;
    for (const Step& leave :
         {Step([](DialogDriver& d) { d.Click(IDCANCEL); }), Step([](DialogDriver& d) { d.PressEscape(); }),
          Step([](DialogDriver& d) { d.ClickCloseBox(); })}) {
        CControlConfigDlg fresh;
        fresh.m_pCommonTools = &tools;
        dialogs.Then(IDD_CONTROL_CONFIG_DIALOG, [](DialogDriver& d) { d.Type(IDC_REAL_UPPER, "abc"); });
        dialogs.Then(IDD_CONTROL_CONFIG_DIALOG, leave);
        EXPECT_EQ(fresh.DoModal(), IDCANCEL);
    }
    // Cancel reads no field: the bad entry is never complained about.
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(dialogs.nUnscripted, 0);
}

TEST_F(ControlConfigDialog, DrawnWithATemplateInUseAndANumberChanged) {
    EXPECT_EQ(Run({[&](DialogDriver& d) {
                  d.OpenDropDown(IDC_TEMPLATE_COMBO);
                  d.CloseDropDown(IDC_TEMPLATE_COMBO, 1);
                  d.Type(IDC_REAL_UPPER, "100");
                  // Moves the focus off Real Upper so that the drawing holds the description
                  // refilled with 100.0.
                  d.Focus(IDC_REAL_LOWER);
                  // When the snapshot file is missing, the ASSERT inside returns from the helper
                  // alone, so Escape still ends the dialog.
                  zarn_test::ExpectSnapshot(ZARN_SNAPSHOT_DIR, "config-in-use",
                                            zplat::RenderDialogText(d.Dialog()));
                  d.PressEscape();
              }}),
              IDCANCEL);
}

}  // namespace
}  // namespace zarn::test
