// The variable viewer as the description load makes it in debug mode, driven as a user would on
// the manual clock: the group combo box, the formats, the refresh, the layout, the right-click
// that ends in a description file, and the control's end while the viewer is busy.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/CRect.h"
#include "platform/core/CriticalSection.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/ListViewControl.h"
#include "platform/loop/MessageLoop.h"
#include "platform/render/TextRenderer.h"
#include "tests/platform/files/FilesFixture.h"
#include "tests/support/FakeDisplayManager.h"
#include "tests/support/ReadingFixture.h"
#include "tests/support/ScriptedDialogPresenter.h"
#include "tests/support/Snapshot.h"
#include "tests/support/WindowHook.h"
#include "ui/CVariableDlg.h"
#include "ui/ConfigTemplate.h"
#include "ui/ViewerTemplate.h"

namespace zarn::test {
namespace {

using zplat::AdvanceTime;
using zplat::DialogDriver;
using zplat::Duration;
using Rows = std::vector<std::pair<std::string, std::string>>;

// Slot 2 stays empty; "Empty" has no members; MUTE holds no value.
constexpr const char* kViewerDescription =
    ":GROUPS;\n"
    "0;Meters;1;0;3\n"
    "1;Empty;2;0;0\n"
    "3;Pair;3;0;5\n"
    ":VARS;\n"
    "level;1;1;0;0;0\n"
    "GAIN;1;1;1;0;1\n"
    "MUTE;0;1;2;0;2\n"
    "STEREO;2;3;0;3;0\n"
    "CHAR;3;3;2;3;1\n";

class VariableViewer : public ReadingFixture {
protected:
    VariableViewer() {
        tools.information["DEBUG"] = "DEBUG";
        tools.tools["DISPLAYMANAGER"] = static_cast<CZARN_OleWndEx*>(&display);
        Load(kViewerDescription);
    }

    CVariableDlg& Viewer() const { return *ctrl->m_pVariableDlg; }
    DialogDriver Driver() const { return DialogDriver(Viewer()); }
    Rows Shown() const {
        Rows rows;
        CListCtrl& list = Viewer().m_lcVariables;
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.emplace_back(std::string(list.GetItemText(i, 0).View()),
                              std::string(list.GetItemText(i, 1).View()));
        return rows;
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> entries;
        for (int i = 0; i < Viewer().m_cbGroups.GetCount(); ++i) {
            CString strEntry;
            Viewer().m_cbGroups.GetLBText(i, strEntry);
            entries.emplace_back(strEntry.View());
        }
        return entries;
    }
    // Picks the group from the drop-down, which starts the refresh.
    void ChooseFromDropDown(int nEntry) const {
        ASSERT_TRUE(Driver().OpenDropDown(IDC_GROUP_COMBO));
        ASSERT_TRUE(Driver().CloseDropDown(IDC_GROUP_COMBO, nEntry));
    }
    void SetValues(const char* pszName, std::vector<LONG> values) const {
        Variable(pszName)->SetValues(values.data(), static_cast<int>(values.size()), 0);
    }

    zplat::ScriptedDialogPresenter dialogs;
    FakeDisplayManager display;
};

TEST_F(VariableViewer, DebugModeMakesOneViewerThatShowsDecAnEmptyListAndTheGroupsNames) {
    ASSERT_NE(ctrl->m_pVariableDlg, nullptr);
    CVariableDlg* pViewer = ctrl->m_pVariableDlg;
    EXPECT_TRUE(pViewer->IsWindowVisible());
    EXPECT_EQ(pViewer->GetParent(), ctrl.get());
    EXPECT_EQ(pViewer->m_pParent, ctrl.get());
    EXPECT_EQ(pViewer->m_pCommonTools, static_cast<CZARN_OleWndEx*>(&tools));
    for (auto [nId, nChecked] : {std::pair{IDC_RADIO_DEC, BST_CHECKED},
                                 {IDC_RADIO_HEX, BST_UNCHECKED},
                                 {IDC_RADIO_ASCII, BST_UNCHECKED},
                                 {IDC_RADIO_BIN, BST_UNCHECKED}})
        EXPECT_EQ(pViewer->GetDlgItem(nId)->SendMessage(BM_GETCHECK), nChecked) << nId;
    auto* pList = dynamic_cast<zplat::ListViewControl*>(pViewer->State().FindControl(IDC_VARIABLE_LIST));
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->Columns().size(), 2u);
    EXPECT_EQ(pList->Columns()[0].strHeader, "Variable Name");
    EXPECT_EQ(pList->Columns()[1].strHeader, "Value");
    for (const auto& column : pList->Columns()) {
        EXPECT_EQ(column.nWidth, 100);
        EXPECT_EQ(column.nFormat, LVCFMT_LEFT);
    }
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Meters", "Empty", "Pair"}));
    EXPECT_EQ(pViewer->m_arrGroups.GetSize(), ctrl->m_arrGroups.GetSize());
    EXPECT_EQ(pViewer->m_arrGroups.GetAt(2), nullptr);

    // A later load keeps the viewer and the tools it was given first.
    FakeCommonTools other;
    other.information["DEBUG"] = "DEBUG";
    ctrl->SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&other)));
    Load(kViewerDescription);
    EXPECT_EQ(ctrl->m_pVariableDlg, pViewer);
    EXPECT_EQ(pViewer->m_pCommonTools, static_cast<CZARN_OleWndEx*>(&tools));
    EXPECT_EQ(dialogs.events.size(), 1u) << "one viewer, opened once";
}

TEST_F(VariableViewer, OutsideDebugModeThereIsNoViewer) {
    for (const char* pszDebug : {"", "debug", "DEBU G"}) {
        ReadingFixture::ctrl = std::make_unique<TimerLoggingCtrl>();
        ctrl->CreateControlWindow();
        tools.information["DEBUG"] = pszDebug;
        ctrl->SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
        Load(kViewerDescription);
        EXPECT_EQ(ctrl->m_pVariableDlg, nullptr) << pszDebug;
    }
    // Any text holding the word, anywhere, means debug mode.
    tools.information["DEBUG"] = "MODE=DEBUG;1";
    Load(kViewerDescription);
    EXPECT_NE(ctrl->m_pVariableDlg, nullptr);
}

// With the keyboard the list is built once and stays; the first close of the drop-down starts
// the 100 ms refresh, which shows new values and a new format.
TEST_F(VariableViewer, AKeyboardChoiceFillsTheListOnceAndTheFirstCloseUpStartsTheRefresh) {
    SetValues("LEVEL", {7});
    ASSERT_TRUE(Driver().SelectEntry(IDC_GROUP_COMBO, 0));
    EXPECT_EQ(Shown(), (Rows{{"LEVEL", "7 "}, {"GAIN", "0 "}, {"MUTE", ""}}));

    SetValues("LEVEL", {8});
    ASSERT_TRUE(Driver().Click(IDC_RADIO_HEX));
    AdvanceTime(Duration(1000));
    EXPECT_EQ(Shown(), (Rows{{"LEVEL", "7 "}, {"GAIN", "0 "}, {"MUTE", ""}})) << "no refresh yet";

    // Closing without a choice still counts: the same group is built anew, in the format now set.
    ASSERT_TRUE(Driver().OpenDropDown(IDC_GROUP_COMBO));
    ASSERT_TRUE(Driver().CloseDropDown(IDC_GROUP_COMBO));
    EXPECT_EQ(Shown(), (Rows{{"LEVEL", "8 "}, {"GAIN", "0 "}, {"MUTE", ""}}));

    SetValues("LEVEL", {255});
    AdvanceTime(Duration(99));
    EXPECT_EQ(Shown()[0].second, "8 ");
    AdvanceTime(Duration(1));
    EXPECT_EQ(Shown()[0].second, "FF ");
    ASSERT_TRUE(Driver().Click(IDC_RADIO_DEC));
    AdvanceTime(Duration(100));
    EXPECT_EQ(Shown()[0].second, "255 ");

    // A keyboard choice after that rebuilds at once, and the refresh goes on with that group.
    ASSERT_TRUE(Driver().SelectEntry(IDC_GROUP_COMBO, 2));
    EXPECT_EQ(Shown(), (Rows{{"STEREO", "0 0 "}, {"CHAR", "0 0 0 "}}));
    SetValues("STEREO", {1, 2});
    AdvanceTime(Duration(100));
    EXPECT_EQ(Shown()[0].second, "1 2 ");
    // Typing in the combo's field is a change too: no entry is selected, so the list is empty.
    ASSERT_TRUE(Driver().Type(IDC_GROUP_COMBO, "Met"));
    EXPECT_TRUE(Shown().empty());
    AdvanceTime(Duration(100));
    EXPECT_TRUE(Shown().empty());
}

// The values of the same two variables in each format; every row holds all of a variable's values.
TEST_F(VariableViewer, EachFormatWritesTheValuesAsTheExamplesShow) {
    SetValues("STEREO", {5, 300});
    SetValues("CHAR", {65, 0, -1});
    ChooseFromDropDown(2);
    struct Case {
        int nRadio;
        const char* pszStereo;
        const char* pszChar;
    };
    const Case cases[] = {
        {IDC_RADIO_DEC, "5 300 ", "65 0 -1 "},
        {IDC_RADIO_HEX, "5 12C ", "41 0 FFFFFFFF "},
        {IDC_RADIO_ASCII, "\x05  ", "A  "},  // 300 is beyond 255: its space only; 0 gives nothing
        {IDC_RADIO_BIN, "0 0 0 0 0 1 0 1 |0 0 1 0 1 1 0 0 |",
         "0 1 0 0 0 0 0 1 |0 0 0 0 0 0 0 0 |1 1 1 1 1 1 1 1 |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRadio);
        ASSERT_TRUE(Driver().Click(c.nRadio));
        AdvanceTime(Duration(100));
        EXPECT_EQ(Shown(), (Rows{{"STEREO", c.pszStereo}, {"CHAR", c.pszChar}}));
    }
    // One value: no bar; only the low eight bits.
    SetValues("LEVEL", {5});
    SetValues("GAIN", {256});
    ChooseFromDropDown(0);
    EXPECT_EQ(Shown(), (Rows{{"LEVEL", "0 0 0 0 0 1 0 1 "}, {"GAIN", "0 0 0 0 0 0 0 0 "}, {"MUTE", ""}}));
    // No format set: every piece is empty, the rows stay.
    Viewer().GetDlgItem(IDC_RADIO_BIN)->SendMessage(BM_SETCHECK, BST_UNCHECKED);
    ChooseFromDropDown(0);
    EXPECT_EQ(Shown(), (Rows{{"LEVEL", ""}, {"GAIN", ""}, {"MUTE", ""}}));
}

TEST_F(VariableViewer, ASecondDescriptionReplacesTheEntriesAndEachStillShowsItsGroup) {
    ChooseFromDropDown(1);
    EXPECT_TRUE(Shown().empty()) << "a group without members";
    ChooseFromDropDown(0);
    Load(":GROUPS;\n1;Other;4;0;1\n:VARS;\nOTHER;1;4;0;1;0\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Meters", "Other", "Pair"}));
    EXPECT_EQ(Shown().size(), 3u) << "the rows wait for the next selection";
    ChooseFromDropDown(1);
    EXPECT_EQ(Shown(), (Rows{{"OTHER", "0 "}}));
    ChooseFromDropDown(2);
    EXPECT_EQ(Shown(), (Rows{{"STEREO", "0 0 "}, {"CHAR", "0 0 0 "}}));
}

// A host may write values from another thread (a growing variable moves its values): the refresh
// reads them under the registry's lock, so it waits for a host call that holds it.
TEST_F(VariableViewer, TheRefreshReadsTheValuesUnderTheRegistryLock) {
    ChooseFromDropDown(2);
    std::promise<void> locked;
    bool bQueued = false;
    std::thread host([&] {
        EnterCriticalSection(&ctrl->m_csAccess);
        locked.set_value();
        // Bounded: without the lock the refresh never queues, and the test fails after this.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (zplat::CriticalSectionWaiters(&ctrl->m_csAccess) == 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        bQueued = zplat::CriticalSectionWaiters(&ctrl->m_csAccess) > 0;
        const std::vector<LONG> values(1000, 9);
        ctrl->SetValues("", "STEREO", reinterpret_cast<LONG_PTR>(values.data()), 1000, 0);
        LeaveCriticalSection(&ctrl->m_csAccess);
    });
    locked.get_future().wait();
    AdvanceTime(Duration(100));
    host.join();
    EXPECT_TRUE(bQueued);
    EXPECT_EQ(Shown()[0].second, "9 9 ");
    ExpectLockReleased();
}

TEST_F(VariableViewer, TheListKeepsItsTemplatePlaceUntilAResizeThenSitsFiftyPixelsDown) {
    auto listPlace = [&] {
        CRect origin, list;
        Viewer().GetWindowRect(origin);
        Viewer().GetDlgItem(IDC_VARIABLE_LIST)->GetWindowRect(list);
        return CRect(list.left - origin.left, list.top - origin.top, list.right - origin.left,
                     list.bottom - origin.top);
    };
    EXPECT_EQ(listPlace(), CRect(3, 42, 561, 289));
    ASSERT_TRUE(Driver().Resize(700, 400));
    EXPECT_EQ(listPlace(), CRect(0, 50, 700, 400));
    ASSERT_TRUE(Driver().Resize(300, 30));  // smaller than the top edge: no height left
    EXPECT_EQ(listPlace(), CRect(0, 50, 300, 50));
    EXPECT_TRUE(Viewer().GetDlgItem(IDC_VARIABLE_LIST)->IsWindowVisible());
}

class ViewerDescription : public VariableViewer {
protected:
    ViewerDescription() {
        folder.MakeFolder("Show1");
        tools.information["ProjectDir"] = files_test::WindowsForm(folder.root / "Show1") + "\\";
        tools.information["APPPATH"] = files_test::WindowsForm(folder.root / "App");
        folder.MakeFile("App/Templates/Fader.desc", "FADER TOREPLACE\r\nTOP REPLACEREALUPPER\r\n");
        SetValues("STEREO", {5, 300});
        ChooseFromDropDown(2);
    }
    files_test::TempFolder folder;
};

TEST_F(ViewerDescription, AcceptingTheDialogHandsTheDescriptionAndTheRowsNameToTheControl) {
    std::string strName;
    dialogs.Then(IDD_CONTROL_CONFIG_DIALOG, [&](DialogDriver& d) {
        // A fresh dialog for the row's variable, with the viewer's tools.
        CString strText;
        d.Dialog().GetDlgItem(IDC_DESCRIPTION)->GetWindowText(strText);
        EXPECT_STREQ(strText, "FADER CHAR\r\nTOP 255.0\r\n");
        d.Type(IDC_REAL_UPPER, "100\n");
    });
    ASSERT_TRUE(Driver().RightClickRow(IDC_VARIABLE_LIST, 1));
    EXPECT_EQ(display.descriptions, std::vector<std::string>{"FADER CHAR\r\nTOP 100.0\r\n"});
    EXPECT_STREQ(Viewer().m_strDescription, "FADER CHAR\r\nTOP 100.0\r\n");
    EXPECT_EQ(files_test::ReadBytes(folder.root / "Show1" / "DEBUG" / "CHAR.desc"),
              "FADER CHAR\r\r\nTOP 100.0\r\r\n");

    // Cancel, Escape and the close box send nothing and keep the last accepted text; each
    // right-click starts from the defaults again.
    using Step = zplat::ScriptedDialogPresenter::Step;
    for (const Step& leave :
         {Step([](DialogDriver& d) { d.Click(IDCANCEL); }), Step([](DialogDriver& d) { d.PressEscape(); }),
          Step([](DialogDriver& d) { d.ClickCloseBox(); })}) {
        dialogs.Then(IDD_CONTROL_CONFIG_DIALOG, [](DialogDriver& d) {
            CString strText;
            d.Dialog().GetDlgItem(IDC_REAL_UPPER)->GetWindowText(strText);
            EXPECT_STREQ(strText, "255");
            d.Type(IDC_DESCRIPTION, "not sent");
        });
        dialogs.Then(IDD_CONTROL_CONFIG_DIALOG, leave);
        ASSERT_TRUE(Driver().RightClickRow(IDC_VARIABLE_LIST, 0));
    }
    EXPECT_EQ(display.descriptions.size(), 1u);
    EXPECT_STREQ(Viewer().m_strDescription, "FADER CHAR\r\nTOP 100.0\r\n");
    EXPECT_EQ(dialogs.nUnscripted, 0);
}

TEST_F(ViewerDescription, ARightClickOutsideTheRowsOpensNothing) {
    const std::size_t nEvents = dialogs.events.size();
    ASSERT_TRUE(Driver().RightClickRow(IDC_VARIABLE_LIST, 2));
    ASSERT_TRUE(Driver().RightClickRow(IDC_VARIABLE_LIST, -1));
    EXPECT_EQ(dialogs.events.size(), nEvents);
    EXPECT_TRUE(display.descriptions.empty());
}

// While the configuration dialog is open, its loop goes on with the viewer's refresh.
TEST_F(ViewerDescription, TheRefreshGoesOnWhileTheConfigurationDialogIsOpen) {
    dialogs.Then(IDD_CONTROL_CONFIG_DIALOG, [&](DialogDriver& d) {
        SetValues("STEREO", {6, 7});
        AdvanceTime(Duration(100));
        EXPECT_EQ(Shown()[0].second, "6 7 ");
        d.PressEscape();
    });
    ASSERT_TRUE(Driver().RightClickRow(IDC_VARIABLE_LIST, 0));
}

TEST_F(ViewerDescription, DrawnWithAGroupChosenInHex) {
    SetValues("CHAR", {65, 0, -1});
    ASSERT_TRUE(Driver().Click(IDC_RADIO_HEX));
    AdvanceTime(Duration(100));
    zarn_test::ExpectSnapshot(ZARN_SNAPSHOT_DIR, "viewer-in-use", zplat::RenderDialogText(Viewer()));
}

// The viewer reads the groups on every tick: the control's end takes its window and its timer
// before the groups go, whether the control's window went first or not.
TEST_F(VariableViewer, TheControlsEndStopsARunningRefreshBeforeTheGroupsGo) {
    for (bool bWindowFirst : {false, true}) {
        SCOPED_TRACE(bWindowFirst);
        ReadingFixture::ctrl = std::make_unique<TimerLoggingCtrl>();
        ctrl->CreateControlWindow();
        ctrl->SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
        Load(kViewerDescription);
        ChooseFromDropDown(2);
        AdvanceTime(Duration(250));
        const HWND hwndViewer = Viewer().m_hWnd;
        if (bWindowFirst) {
            ctrl->DestroyWindow();
            EXPECT_FALSE(::IsWindow(hwndViewer));
            AdvanceTime(Duration(250));
        }
        ctrl.reset();
        EXPECT_FALSE(::IsWindow(hwndViewer));
        AdvanceTime(Duration(1000));  // a tick now would read freed groups
    }
}

// A host that hooks the viewer's windows may end the control, or destroy the control's window,
// from inside a refresh: the refresh goes on without the buttons, the groups and the lock that
// went, and the viewer itself goes once the refresh has returned.
TEST_F(VariableViewer, TheControlsEndFromInsideARefresh) {
    struct Case {
        const char* pszWhere;
        int nId;  // the hooked window
        UINT message;
        bool bDeleted;  // else only the control's window goes
    };
    const Case cases[] = {
        {"asking the format buttons, the control deleted", IDC_RADIO_ASCII, BM_GETCHECK, true},
        {"asking the format buttons, the control's window destroyed", IDC_RADIO_ASCII, BM_GETCHECK, false},
        {"writing the cells, the control deleted", IDC_VARIABLE_LIST, LVM_SETITEMTEXTA, true},
        {"writing the cells, the control's window destroyed", IDC_VARIABLE_LIST, LVM_SETITEMTEXTA, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhere);
        ReadingFixture::ctrl = std::make_unique<TimerLoggingCtrl>();
        ctrl->CreateControlWindow();
        ctrl->SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
        Load(kViewerDescription);
        ChooseFromDropDown(0);
        const HWND hwndViewer = Viewer().m_hWnd;
        WindowHook hook;
        bool bEnded = false;
        ASSERT_TRUE(hook.Attach(Viewer().GetDlgItem(c.nId)->GetSafeHwnd(), c.message, [&] {
            if (bEnded) return;
            bEnded = true;
            if (c.bDeleted) {
                ctrl.reset();
            } else {
                ctrl->DestroyWindow();
            }
        }));
        AdvanceTime(Duration(100));  // the next refresh
        EXPECT_TRUE(bEnded);
        EXPECT_FALSE(::IsWindow(hwndViewer));
        AdvanceTime(Duration(1000));  // nothing of the viewer ticks any more
    }
}

// A host message handled inside the configuration dialog's loop may end the control, and with it
// the viewer whose right-click opened the dialog: the dialog still ends as the user ends it, and
// nothing is sent to the control that is gone.
TEST_F(ViewerDescription, TheControlsEndWhileTheConfigurationDialogIsOpen) {
    dialogs.Then(IDD_CONTROL_CONFIG_DIALOG, [&](DialogDriver& d) {
        ReadingFixture::ctrl.reset();
        AdvanceTime(Duration(500));
        EXPECT_TRUE(d.Dialog().IsWindowVisible());
        d.Type(IDC_REAL_UPPER, "100\n");
    });
    // The driver's dialog is gone after the click: only the call itself is checked.
    CVariableDlg& viewer = Viewer();
    DialogDriver driver(viewer);
    driver.RightClickRow(IDC_VARIABLE_LIST, 0);
    EXPECT_TRUE(display.descriptions.empty());
    EXPECT_EQ(dialogs.nUnscripted, 0);
}

}  // namespace
}  // namespace zarn::test
