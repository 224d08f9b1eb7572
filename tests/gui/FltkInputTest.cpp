// What a user does to the FLTK windows reaches the dialog as the same notifications, in the same
// order, as the DialogDriver's action that stands for it: for each input, one form is driven
// through FLTK's dispatch and another, the same, through the driver, and their message maps must
// have received the same.
#include "tests/gui/FltkPresenterFixture.h"
// The fixture's headers come first (X's macros).
#include <FL/Fl_Button.H>
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/ListViewControl.h"
#include "platform/render/fltk/FltkMessageBox.h"
#include "tests/platform/dialogs/FormDialog.h"

namespace zplat::test {
namespace {

using ::testing::ElementsAreArray;

// One row of the table the first test walks. OpenForm runs setUp on both forms and clears the
// notes, so what remains on one form comes from input alone and on the other from same alone;
// anything put into setUp drops out of the comparison.
struct InputCase {
    const char* name;
    UINT nTemplate;
    std::function<void(DialogDriver&)> setUp;  // through the driver, before the notes are taken
    std::function<void(FltkDialogWindow&, CFormDialog&)> input;
    std::function<void(DialogDriver&)> same;  // the driver's action that stands for the input
};

class FltkInput : public FltkPresenterFixture {
protected:
    // The templates have to be registered before a form is created from one by its number. EXPECT
    // is used because gtest's ASSERT macros return from the function, which a constructor does not
    // allow.
    FltkInput() {
        RegisterTestTemplates();
        EXPECT_TRUE(owner.CreateTargetWindow());
    }

    // A form as every case starts from, set up, its notes cleared.
    std::unique_ptr<CFormDialog> OpenForm(const InputCase& c) {
        auto pForm = std::make_unique<CFormDialog>(c.nTemplate);
        EXPECT_TRUE(pForm->Create(c.nTemplate, &owner));
        // Only the full form gets combo entries; they go in as 0 "zero", 1 "one", 2 "two", the
        // indexes the combo cases count on.
        if (c.nTemplate == kFormTemplate)
            for (const char* pszEntry : {"zero", "one", "two"}) pForm->m_cbFirst.AddString(pszEntry);
        pForm->m_lcRows.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
        // Two rows, 0 and 1: the right-click cases need row 1 to exist and row 3 not to.
        pForm->m_lcRows.InsertItem(0, "first");
        pForm->m_lcRows.InsertItem(1, "second");
        DialogDriver driver(*pForm);
        c.setUp(driver);
        // Messages still queued from the creation and the set-up are delivered before the notes
        // are cleared; delivered later, they would be counted as the input's.
        PumpMessages();
        pForm->notes.clear();
        return pForm;
    }

    Fl_Widget& WidgetOf(const CDialog& dialog, int nId) { return ViewOf(dialog, nId).Widget(); }

    // Parent of the forms. As a fixture member it outlives the forms, which are locals of the
    // tests.
    CWnd owner;
};

TEST_F(FltkInput, EachInputGivesTheNotificationsOfTheDriversAction) {
    auto none = [](DialogDriver&) {};
    // Starts a case with the focus in kNumber, so that the input has a field to leave and the
    // notes of leaving it are compared too.
    auto focusNumber = [](DialogDriver& d) { d.Focus(kNumber); };
    auto openCombo = [](DialogDriver& d) { d.OpenDropDown(kCombo); };
    const std::vector<InputCase> cases = {
        {"a click on a push button from an edit", kFormTemplate, focusNumber,
         [&](FltkDialogWindow& w, CFormDialog& f) { ClickOn(w, WidgetOf(f, kApply)); },
         [](DialogDriver& d) { d.Click(kApply); }},
        {"a click on a radio button", kFormTemplate, none,
         [&](FltkDialogWindow& w, CFormDialog& f) { ClickOn(w, WidgetOf(f, kRadioA2)); },
         [](DialogDriver& d) { d.Click(kRadioA2); }},
        {"space on the focused radio button", kFormTemplate, [](DialogDriver& d) { d.Focus(kRadioA1); },
         [](FltkDialogWindow& w, CFormDialog&) { PressKey(w, ' ', " "); },
         [](DialogDriver& d) { d.Click(kRadioA1); }},
        {"Right on a radio button: the next of its group", kFormTemplate,
         [](DialogDriver& d) { d.Focus(kRadioA1); },
         [](FltkDialogWindow& w, CFormDialog&) { PressKey(w, FL_Right); },
         [](DialogDriver& d) { d.Click(kRadioA2); }},
        {"a right click on a row", kFormTemplate, none,
         [&](FltkDialogWindow& w, CFormDialog& f) {
             const Fl_Widget& list = WidgetOf(f, kList);
             // Skips the heading and one whole row, then goes 5 pixels further: that is inside row
             // 1, the row the driver right-clicks. The last argument, 3, is FLTK's right button.
             ClickAt(w, list.x() + 20, list.y() + 2 + kListHeaderHeight + kListRowHeight + 5, 3);
         },
         [](DialogDriver& d) { d.RightClickRow(kList, 1); }},
        {"a right click below the rows", kFormTemplate, focusNumber,
         [&](FltkDialogWindow& w, CFormDialog& f) {
             const Fl_Widget& list = WidgetOf(f, kList);
             // Three row heights down is past rows 0 and 1, so the click hits no row. The driver
             // names row 5, which does not exist either; the two need not agree on the number.
             ClickAt(w, list.x() + 20, list.y() + 2 + kListHeaderHeight + 3 * kListRowHeight + 5, 3);
         },
         [](DialogDriver& d) { d.RightClickRow(kList, 5); }},
        {"a left click on the list", kFormTemplate, focusNumber,
         [&](FltkDialogWindow& w, CFormDialog& f) { ClickOn(w, WidgetOf(f, kList)); },
         [](DialogDriver& d) { d.Focus(kList); }},
        {"a click into an edit, then keys", kFormTemplate, none,
         [&](FltkDialogWindow& w, CFormDialog& f) {
             ClickOn(w, WidgetOf(f, kNumber));
             // End puts the cursor behind the field's "0", so the keys append to it wherever the
             // click had set the cursor.
             PressKey(w, FL_End);
             TypeKeys(w, "75");
         },
         [](DialogDriver& d) {
             d.Focus(kNumber);
             // One edit for each key: "0" becomes "07", then "075". A single edit to "075" would
             // leave fewer notes than the typing does.
             d.Edit(kNumber, "07");
             d.Edit(kNumber, "075");
         }},
        {"Backspace in an edit", kFormTemplate, focusNumber,
         [&](FltkDialogWindow& w, CFormDialog&) {
             // With the cursor behind the single "0", Backspace leaves the field empty, hence the
             // driver's edit to "".
             PressKey(w, FL_End);
             PressKey(w, FL_BackSpace, "\b");
         },
         [](DialogDriver& d) { d.Edit(kNumber, ""); }},
        {"the drop-down opened by its arrow and an entry clicked", kFormTemplate, none,
         [&](FltkDialogWindow& w, CFormDialog& f) {
             const Fl_Widget& combo = WidgetOf(f, kCombo);
             ClickAt(w, combo.x() + combo.w() - 5, combo.y() + 5);
             // The opening has to be worked off before the second click, which is aimed at the
             // open list.
             PumpMessages();
             // Comes to 54 pixels below the top of the combo box (21 + 1 + 26 + 6). This must land
             // on entry 2, the index the driver closes with, so a change to the list's row height
             // or position has to be followed here.
             ClickAt(w, combo.x() + 10, combo.y() + 21 + 1 + 2 * 13 + 6);
         },
         [](DialogDriver& d) {
             d.OpenDropDown(kCombo);
             d.CloseDropDown(kCombo, 2);
         }},
        {"the arrow of an open drop-down", kFormTemplate, openCombo,
         [&](FltkDialogWindow& w, CFormDialog& f) {
             // The same point that opens a closed list. With the list open it must close it
             // without a choice, so the driver's CloseDropDown gets no index.
             const Fl_Widget& combo = WidgetOf(f, kCombo);
             ClickAt(w, combo.x() + combo.w() - 5, combo.y() + 5);
         },
         [](DialogDriver& d) { d.CloseDropDown(kCombo); }},
        {"a click beside an open drop-down", kFormTemplate, openCombo,
         [](FltkDialogWindow& w, CFormDialog&) { ClickAt(w, w.w() - 2, w.h() - 2); },
         [](DialogDriver& d) { d.CloseDropDown(kCombo); }},
        {"Down in the closed combo box", kFormTemplate, [](DialogDriver& d) { d.SelectEntry(kCombo, 0); },
         [](FltkDialogWindow& w, CFormDialog&) { PressKey(w, FL_Down); },
         [](DialogDriver& d) { d.SelectEntry(kCombo, 1); }},
        {"Down and Enter in the open drop-down", kFormTemplate,
         [](DialogDriver& d) {
             // Entry 0 is selected before the list opens, so one Down leads to entry 1, and Enter
             // must take that entry rather than act as the dialog's Enter.
             d.SelectEntry(kCombo, 0);
             d.OpenDropDown(kCombo);
         },
         [](FltkDialogWindow& w, CFormDialog&) {
             PressKey(w, FL_Down);
             PressKey(w, FL_Enter);
         },
         [](DialogDriver& d) { d.CloseDropDown(kCombo, 1); }},
        {"typing into the combo box's field", kFormTemplate, [](DialogDriver& d) { d.Focus(kCombo); },
         [](FltkDialogWindow& w, CFormDialog&) { TypeKeys(w, "on"); },
         [](DialogDriver& d) {
             // Each key is an edit of its own, and the text stays "on" although the entry "one"
             // begins with it: nothing is completed.
             d.Edit(kCombo, "o");
             d.Edit(kCombo, "on");
         }},
        {"Tab from an edit", kFormTemplate, focusNumber,
         [](FltkDialogWindow& w, CFormDialog&) { PressKey(w, FL_Tab); },
         [](DialogDriver& d) { d.Focus(kCount); }},
        {"Shift+Tab from an edit", kFormTemplate, focusNumber,
         [](FltkDialogWindow& w, CFormDialog&) { PressKey(w, FL_Tab, "", FL_SHIFT); },
         [](DialogDriver& d) { d.Focus(kSortedCombo); }},
        {"Enter in an edit", kFormTemplate, focusNumber,
         [](FltkDialogWindow& w, CFormDialog&) { PressKey(w, FL_Enter); },
         [](DialogDriver& d) { d.PressEnter(); }},
        {"Enter in a multi-line edit that wants it", kFormTemplate, [](DialogDriver& d) { d.Focus(kNotes); },
         [](FltkDialogWindow& w, CFormDialog&) { PressKey(w, FL_Enter, "\r"); },
         [](DialogDriver& d) { d.PressEnter(); }},
        {"Enter in a multi-line edit that does not", kFormTemplate, [](DialogDriver& d) { d.Focus(kMemo); },
         [](FltkDialogWindow& w, CFormDialog&) { PressKey(w, FL_Enter, "\r"); },
         [](DialogDriver& d) { d.PressEnter(); }},
        {"Escape", kFormTemplate, none,
         [](FltkDialogWindow& w, CFormDialog&) { PressKey(w, FL_Escape, "\x1b"); },
         [](DialogDriver& d) { d.PressEscape(); }},
        {"Escape with the drop-down open", kFormTemplate, openCombo,
         [](FltkDialogWindow& w, CFormDialog&) { PressKey(w, FL_Escape, "\x1b"); },
         [](DialogDriver& d) { d.PressEscape(); }},
        {"the close box", kFormTemplate, none,
         [](FltkDialogWindow& w, CFormDialog&) {
             // The callback is called directly, not through Fl::handle, so the event number that
             // Fl::event() reports has to be set by hand.
             Fl::e_number = FL_CLOSE;
             w.do_callback();
         },
         [](DialogDriver& d) { d.ClickCloseBox(); }},
        {"the window resized by its border", kBareTemplate, none,
         [](FltkDialogWindow& w, CFormDialog&) { w.resize(w.x(), w.y(), 350, 210); },
         [](DialogDriver& d) { d.Resize(350, 210); }},
        {"many sizes while the border is dragged: the last counts", kBareTemplate, none,
         [](FltkDialogWindow& w, CFormDialog&) {
             // No messages are pumped between the three sizes, so they wait together; only 340 by
             // 215 may be noted, as from the driver's single Resize.
             w.resize(w.x(), w.y(), 320, 200);
             w.resize(w.x(), w.y(), 330, 205);
             w.resize(w.x(), w.y(), 340, 215);
         },
         [](DialogDriver& d) { d.Resize(340, 215); }},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> expected;
        {
            // The driver's form lives only in this block. Its notes are copied out before it is
            // destroyed, and the pump after the block works off what it left queued before the
            // second form opens.
            std::unique_ptr<CFormDialog> pForm = OpenForm(c);
            DialogDriver driver(*pForm);
            c.same(driver);
            expected = pForm->notes;
        }
        PumpMessages();
        std::unique_ptr<CFormDialog> pForm = OpenForm(c);
        FltkDialogWindow& window = WindowOf(*pForm);
        Give([&] { c.input(window, *pForm); });
        // Compares order and number as well as content: a notification too many or a swapped pair
        // fails.
        EXPECT_THAT(pForm->notes, ElementsAreArray(expected));
        // Two empty lists would match and prove nothing, so each case must cause at least one
        // notification.
        EXPECT_FALSE(expected.empty());
        pForm.reset();
        PumpMessages();
    }
}

// A field the user leaves with a value the dialog refuses: the complaint box comes as an FLTK box
// (answered here from a timer inside its loop, on the manual clock), the handler takes the focus
// back, and FLTK's focus follows the dialog's although the dialog's focus never moved.
TEST_F(FltkInput, ARefusedFieldTakesTheFocusBackInFltkToo) {
    CFormDialog form;
    ASSERT_TRUE(form.Create(kFormTemplate, &owner));
    // Makes the form read the number when kNumber loses the focus; that read is what refuses the
    // text and brings up the box.
    form.bReadOnNumberKillFocus = true;
    DialogDriver(form).Focus(kNumber);
    FltkDialogWindow& window = WindowOf(form);
    // Checks the starting point, so that the same comparison at the end shows that the focus came
    // back.
    ASSERT_EQ(Fl::focus(), &ViewOf(form, kNumber).FocusWidget());
    Give([&] {
        PressKey(window, FL_End);
        TypeKeys(window, "x");
    });
    std::string complaint;
    // The click below does not return until the box is answered, so the answer has to come from a
    // message handled inside the box's loop. This window turns its timer message into that call.
    struct Answerer final : CWnd {
        std::function<void()> onTimer;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_TIMER && onTimer) onTimer();
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } answerer;
    ASSERT_TRUE(answerer.CreateTargetWindow());
    answerer.onTimer = [&] {
        // A timer repeats until it is killed; a second tick would look for a box that is already
        // answered.
        answerer.KillTimer(1);
        FltkMessageBox* pBox = presenter->OpenBox();
        // In a lambda, ASSERT leaves only the lambda: it prevents the null access below, but the
        // test itself goes on.
        ASSERT_NE(pBox, nullptr);
        // The text is taken before OK is pressed, since the press ends the box.
        complaint = pBox->ShownText();
        pBox->ButtonOf(IDOK)->do_callback();
    };
    // Started before the click, because nothing after the click runs while the box is open.
    answerer.SetTimer(1, 10);
    Give([&] { ClickOn(window, WidgetOf(form, kCount)); });
    EXPECT_EQ(complaint, "Please enter an integer.");
    EXPECT_EQ(presenter->OpenBoxes(), 0u);
    // The dialog's focus and FLTK's are kept separately, so both are checked: the click on kCount
    // moves FLTK's own focus, and only the second check shows it was put back.
    EXPECT_EQ(form.State().FocusedControl()->Id(), kNumber);
    EXPECT_EQ(Fl::focus(), &ViewOf(form, kNumber).FocusWidget());
}

}  // namespace
}  // namespace zplat::test
