// What the system code changes shows in the FLTK windows after the pass that changed it: a field
// the program writes or UpdateData(FALSE) shows, a list's rows, a choice, a check, a caption, a
// control moved or hidden, a dialog hidden. And the variable viewer as the control opens it in
// debug mode: the user picks a group in its drop-down and a format, the refresh shows new values,
// and a resize of the window puts the list where the viewer's layout says.
#include "tests/gui/FltkPresenterFixture.h"
// The fixture's headers come first (X's macros).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/CRect.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/ListViewControl.h"
#include "platform/render/fltk/FltkMessageBox.h"
#include "tests/platform/dialogs/FormDialog.h"
#include "tests/support/FakeDisplayManager.h"
#include "tests/support/ReadingFixture.h"
#include "ui/CVariableDlg.h"
#include "ui/ConfigTemplate.h"
#include "ui/ViewerTemplate.h"

namespace zplat::test {
namespace {

struct RefreshCase {
    const char* name;
    int nControl;
    std::function<void(CFormDialog&)> change;
    std::string shown;
};

class FltkRefresh : public FltkPresenterFixture {
protected:
    FltkRefresh() {
        RegisterTestTemplates();
        EXPECT_TRUE(owner.CreateTargetWindow());
    }
    CWnd owner;
};

TEST_F(FltkRefresh, WhatTheProgramChangesShowsAfterTheNextPass) {
    const std::vector<RefreshCase> cases = {
        {"a field's text set", kName, [](CFormDialog& f) { f.GetDlgItem(kName)->SetWindowText("new"); },
         "new"},
        {"UpdateData(FALSE)", kNumber,
         [](CFormDialog& f) {
             f.m_lNumber = 42;
             f.UpdateData(FALSE);
         },
         "42"},
        {"a multi-line text", kNotes,
         [](CFormDialog& f) {
             f.m_strNotes = "one\r\ntwo";
             f.UpdateData(FALSE);
         },
         "one\ntwo"},
        {"a cell rewritten", kList, [](CFormDialog& f) { f.m_lcRows.SetItemText(1, 0, "changed"); },
         "Name\nfirst\nchanged"},
        {"the rows deleted", kList, [](CFormDialog& f) { f.m_lcRows.DeleteAllItems(); }, "Name"},
        {"a column inserted", kList,
         [](CFormDialog& f) { f.m_lcRows.InsertColumn(1, "Value", LVCFMT_RIGHT, 100); },
         "Name|Value\nfirst\nsecond"},
        {"an entry chosen", kCombo, [](CFormDialog& f) { f.m_cbFirst.SetCurSel(2); }, "two"},
        {"a radio button checked", kRadioA3,
         [](CFormDialog& f) { f.GetDlgItem(kRadioA3)->SendMessage(BM_SETCHECK, BST_CHECKED); }, "(*) A3"},
        {"a button's text", kApply, [](CFormDialog& f) { f.GetDlgItem(kApply)->SetWindowText("&Now"); },
         "&Now"},
    };
    for (const RefreshCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFormDialog form;
        ASSERT_TRUE(form.Create(kFormTemplate, &owner));
        for (const char* pszEntry : {"zero", "one", "two"}) form.m_cbFirst.AddString(pszEntry);
        form.m_lcRows.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
        form.m_lcRows.InsertItem(0, "first");
        form.m_lcRows.InsertItem(1, "second");
        FltkControlView& view = ViewOf(form, c.nControl);
        c.change(form);
        PumpMessages();
        EXPECT_EQ(view.ShownText(), c.shown);
    }
}

TEST_F(FltkRefresh, ThePlaceTheCaptionAndTheVisibilityFollowTheDialog) {
    CFormDialog form;
    ASSERT_TRUE(form.Create(kFormTemplate, &owner));
    FltkDialogWindow& window = WindowOf(form);
    Fl_Widget& apply = ViewOf(form, kApply).Widget();
    ASSERT_TRUE(window.shown());

    form.SetWindowText("Other caption");
    form.GetDlgItem(kApply)->SetWindowPos(nullptr, 5, 6, 70, 20, SWP_NOZORDER);
    PumpMessages();
    EXPECT_EQ(std::string(window.label()), "Other caption");
    EXPECT_EQ(apply.x(), 5);
    EXPECT_EQ(apply.y(), 6);
    EXPECT_EQ(apply.w(), 70);
    EXPECT_EQ(apply.h(), 20);

    form.GetDlgItem(kApply)->ShowWindow(SW_HIDE);
    PumpMessages();
    EXPECT_FALSE(apply.visible());

    // A modeless dialog that ends stays, hidden; shown again, it comes back.
    form.EndDialog(IDCANCEL);
    PumpMessages();
    EXPECT_FALSE(window.shown());
    form.ShowWindow(SW_SHOW);
    PumpMessages();
    EXPECT_TRUE(window.shown());
}

// The user's input that waits is not undone by a sync: the field keeps what was typed until the
// dialog has taken it.
TEST_F(FltkRefresh, ASyncLeavesADialogWhoseInputWaits) {
    CFormDialog form;
    ASSERT_TRUE(form.Create(kFormTemplate, &owner));
    DialogDriver(form).Focus(kName);
    FltkDialogWindow& window = WindowOf(form);
    PressKey(window, FL_End);
    TypeKeys(window, "s");
    presenter->Sync();  // as the idle work would before the queued actions ran
    EXPECT_EQ(ViewOf(form, kName).ShownText(), "starts");
    PumpMessages();
    EXPECT_EQ(ViewOf(form, kName).ShownText(), "starts");
    CString strName;
    form.GetDlgItem(kName)->GetWindowText(strName);
    EXPECT_EQ(std::string(strName.View()), "starts");
}

// The viewer as the control makes it in debug mode, on the control fixture's manual clock.
class FltkViewer : public zarn::test::ReadingFixture {
protected:
    void SetUp() override {
        ZARN_REQUIRE_XVFB();
        presenter = FltkPresenter::TryInstall();
        ASSERT_NE(presenter, nullptr);
        tools.information["DEBUG"] = "DEBUG";
        tools.tools["DISPLAYMANAGER"] = static_cast<CZARN_OleWndEx*>(&display);
        Load(
            ":GROUPS;\n0;Meters;1;0;3\n1;Pair;3;0;5\n:VARS;\nlevel;1;1;0;0;0\nGAIN;1;1;1;0;1\nSTEREO;2;3;1;3;"
            "0\n");
        ASSERT_NE(ctrl->m_pVariableDlg, nullptr);
        PumpMessages();
    }
    void TearDown() override {
        ctrl.reset();
        presenter.reset();
    }
    FltkDialogWindow& Window() const { return *presenter->WindowOf(*ctrl->m_pVariableDlg); }
    FltkControlView& View(int nId) const { return *Window().ViewOf(nId); }

    // Runs inside the next loop that has nothing else to do: a timer due at once on the manual clock.
    void WhenTheNextLoopWaits(std::function<void()> inside) {
        if (!m_inside.m_hWnd) {
            ASSERT_TRUE(m_inside.CreateTargetWindow());
        }
        m_inside.onTimer = std::move(inside);
        m_inside.SetTimer(1, USER_TIMER_MINIMUM);
    }
    FltkDialogWindow* WindowCaptioned(const std::string& caption) const {
        for (FltkDialogWindow* pWindow : presenter->Windows())
            if (pWindow->label() != nullptr && caption == pWindow->label()) return pWindow;
        return nullptr;
    }
    // Picks the first group with the drop-down.
    void PickFirstGroup() {
        FltkDialogWindow& window = Window();
        const Fl_Widget& combo = View(IDC_GROUP_COMBO).Widget();
        ClickAt(window, combo.x() + combo.w() - 5, combo.y() + 5);
        PumpMessages();
        ClickAt(window, combo.x() + 10, combo.y() + 21 + 1 + 6);
        PumpMessages();
    }

    zarn::test::FakeDisplayManager display;
    std::unique_ptr<FltkPresenter> presenter;

private:
    struct Inside final : CWnd {
        std::function<void()> onTimer;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_TIMER && wParam == 1) {
                KillTimer(1);
                if (const std::function<void()> run = std::move(onTimer)) run();
                return 0;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } m_inside;
};

TEST_F(FltkViewer, TheUserPicksAGroupAndAFormatAndTheRefreshShowsTheValues) {
    FltkDialogWindow& window = Window();
    EXPECT_TRUE(window.shown());
    EXPECT_EQ(std::string(window.label()), "Variable");
    EXPECT_EQ(View(IDC_VARIABLE_LIST).ShownText(), "Variable Name|Value");
    Variable("LEVEL")->SetValues(std::vector<LONG>{7}.data(), 1, 0);

    // The arrow opens the drop-down, which shows the groups; a click on the first picks it.
    const Fl_Widget& combo = View(IDC_GROUP_COMBO).Widget();
    ClickAt(window, combo.x() + combo.w() - 5, combo.y() + 5);
    PumpMessages();
    EXPECT_EQ(View(IDC_GROUP_COMBO).ShownText(), "\n Meters\n Pair");
    ClickAt(window, combo.x() + 10, combo.y() + 21 + 1 + 6);
    PumpMessages();
    EXPECT_EQ(View(IDC_GROUP_COMBO).ShownText(), "Meters");
    EXPECT_EQ(View(IDC_VARIABLE_LIST).ShownText(), "Variable Name|Value\nLEVEL|7 \nGAIN|0 ");

    // HEX, then the refresh shows a new value in it.
    ClickOn(window, View(IDC_RADIO_HEX).Widget());
    Variable("LEVEL")->SetValues(std::vector<LONG>{255}.data(), 1, 0);
    AdvanceTime(Duration(kRefreshPeriodMs));
    EXPECT_EQ(View(IDC_RADIO_HEX).ShownText(), "(*) HEX");
    EXPECT_EQ(View(IDC_RADIO_DEC).ShownText(), "( ) DEC");
    EXPECT_EQ(View(IDC_VARIABLE_LIST).ShownText(), "Variable Name|Value\nLEVEL|FF \nGAIN|0 ");
}

// A right-click on a row opens the configuration dialog, modal, from inside the right-click's
// action; its own input runs inside its loop, a bad number is refused with the complaint box (a
// box inside the dialog inside the viewer's action), and Escape closes it.
TEST_F(FltkViewer, ARightClickOpensTheConfigurationDialogWhoseInputRunsInsideIt) {
    PickFirstGroup();
    std::string complaint;
    bool bClosed = false;
    WhenTheNextLoopWaits([&] {
        FltkDialogWindow* pConfig = WindowCaptioned("Control configuration");
        ASSERT_NE(pConfig, nullptr);
        EXPECT_TRUE(pConfig->shown());
        EXPECT_TRUE(pConfig->IsModalDialog());
        FltkControlView* pUpper = pConfig->ViewOf(IDC_PHYS_UPPER);
        ASSERT_NE(pUpper, nullptr);
        ClickOn(*pConfig, pUpper->Widget());
        PressKey(*pConfig, 'a', "\x01", FL_CTRL);  // select all
        TypeKeys(*pConfig, "x");
        ClickOn(*pConfig, pConfig->ViewOf(IDOK)->Widget());
        // The complaint's loop runs inside the OK the click queued.
        WhenTheNextLoopWaits([&, pConfig] {
            FltkMessageBox* pBox = presenter->OpenBox();
            ASSERT_NE(pBox, nullptr);
            complaint = pBox->ShownText();
            PressKey(*pBox, FL_Enter);
            WhenTheNextLoopWaits([&, pConfig] {
                EXPECT_EQ(presenter->OpenBoxes(), 0u);
                EXPECT_EQ(WindowCaptioned("Control configuration"), pConfig) << "a refused OK keeps it open";
                PressKey(*pConfig, FL_Escape, "\x1b");
                bClosed = true;
            });
        });
    });
    const Fl_Widget& list = View(IDC_VARIABLE_LIST).Widget();
    ClickAt(Window(), list.x() + 20, list.y() + 2 + kListHeaderHeight + 5, 3);
    PumpMessages();
    EXPECT_TRUE(bClosed);
    EXPECT_EQ(complaint, "Please enter an integer.");
    EXPECT_EQ(WindowCaptioned("Control configuration"), nullptr);
    EXPECT_EQ(presenter->Windows().size(), 1u);
}

// The border dragged: the viewer's layout puts the list 50 pixels from the top, as wide and as
// high as the rest of the window, and the widget follows.
TEST_F(FltkViewer, AResizeOfTheWindowMovesTheListWhereTheViewerPutsIt) {
    FltkDialogWindow& window = Window();
    window.resize(window.x(), window.y(), 640, 400);
    PumpMessages();
    const Fl_Widget& list = View(IDC_VARIABLE_LIST).Widget();
    EXPECT_EQ(list.x(), 0);
    EXPECT_EQ(list.y(), 50);
    EXPECT_EQ(list.w(), 640);
    EXPECT_EQ(list.h(), 350);
    CRect client;
    ctrl->m_pVariableDlg->GetClientRect(client);
    EXPECT_EQ(client, CRect(0, 0, 640, 400));
}

}  // namespace
}  // namespace zplat::test
