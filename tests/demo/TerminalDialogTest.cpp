// The terminal's dialog pieces against real dialogs of the platform: where controls fall in a
// dialog's drawing, the keys of a modal dialog done through the driver, the viewer's keys on a
// dialog with a combo box, radio buttons and a list, and the message-box presenter's open boxes.
#include <gmock/gmock.h>

#include <functional>
#include <sstream>

#include "host/terminal/CZARN_TerminalDialogKeys.h"
#include "host/terminal/CZARN_TerminalDialogPresenter.h"
#include "host/terminal/CZARN_TerminalPresenter.h"
#include "host/terminal/CZARN_TerminalViewerKeys.h"
#include "host/terminal/ZARN_TerminalDialogGeometry.h"
#include "platform/dialogs/ButtonControl.h"
#include "platform/dialogs/ComboBoxControl.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/Focus.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/loop/Clock.h"
#include "platform/loop/MessageLoop.h"
#include "platform/loop/MessageMap.h"
#include "platform/render/TextRenderer.h"
#include "tests/platform/dialogs/FormDialog.h"
#include "tests/support/ActingWindow.h"

namespace {

using namespace zplat::test;
using ::testing::Contains;
using ::testing::HasSubstr;

using K = EZARN_TerminalKey;
ZARN_TerminalKey Ch(char c) {
    return {K::Char, c};
}
ZARN_TerminalKey Sp(K eKey) {
    return {eKey, 0};
}

std::vector<std::string> Lines(const std::string& drawing) {
    std::vector<std::string> lines;
    std::istringstream in(drawing);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Text(const CDialog& dialog, int nId) {
    CString strText;
    dialog.GetDlgItem(nId)->GetWindowText(strText);
    return std::string(strText.View());
}

void AddRows(CDialog& dialog, int nListId, const std::vector<std::string>& rows) {
    CWnd* pList = dialog.GetDlgItem(nListId);
    char szHeader[] = "Name";
    LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH, 0, 90, szHeader, 0, 0};
    pList->SendMessage(LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string text = rows[i];
        LVITEMA item{LVIF_TEXT, static_cast<int>(i), 0, 0, 0, text.data(), 0, 0, 0};
        pList->SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
}

class TerminalDialogTest : public ::testing::Test {
protected:
    TerminalDialogTest() {
        RegisterTestTemplates();
        EXPECT_TRUE(owner.CreateTargetWindow());
    }

    zplat::ManualClock clock;
    zplat::ScopedClock clockScope{clock};
    CZARN_TerminalPresenter boxes;
    CZARN_TerminalDialogPresenter dialogs;
    CWnd owner;
};

TEST_F(TerminalDialogTest, ADialogIsSizedToDrawAtTheLinesAndColumnsAsked) {
    CFormDialog dialog(kBareTemplate);
    ASSERT_TRUE(dialog.Create(kBareTemplate, &owner));
    for (const auto& [nLines, nColumns] : {std::pair{8, 40}, {21, 120}, {3, 3}, {40, 163}, {17, 57}}) {
        ASSERT_TRUE(zplat::DialogDriver(dialog).Resize(ZARN_TerminalPixelsAcross(nColumns),
                                                       ZARN_TerminalPixelsDown(nLines)));
        const std::vector<std::string> lines = Lines(zplat::RenderDialogText(dialog));
        ASSERT_EQ(static_cast<int>(lines.size()), nLines) << nLines << "x" << nColumns;
        for (const std::string& line : lines) EXPECT_EQ(static_cast<int>(line.size()), nColumns) << line;
    }
}

TEST_F(TerminalDialogTest, ControlsAndListRowsAreFoundWhereTheDrawingHasThem) {
    CFormDialog dialog(kBareTemplate);
    ASSERT_TRUE(dialog.Create(kBareTemplate, &owner));
    AddRows(dialog, kList, {"FIRST", "SECOND", "THIRD"});
    const std::vector<std::string> lines = Lines(zplat::RenderDialogText(dialog));
    const ZARN_TerminalCells edit = ZARN_TerminalCellsOf(dialog, *dialog.GetDlgItem(kNumber));
    const std::string& line = lines[static_cast<std::size_t>(edit.nLine)];
    EXPECT_EQ(line.substr(static_cast<std::size_t>(edit.nColumn), 1), "{") << line;  // focused: braces
    EXPECT_EQ(line.substr(static_cast<std::size_t>(edit.nColumn + edit.nColumns - 1), 1), "}") << line;
    const ZARN_TerminalCells list = ZARN_TerminalCellsOf(dialog, *dialog.GetDlgItem(kList));
    for (int nRow = 0; nRow < 3; ++nRow) {
        const std::string& row = lines[static_cast<std::size_t>(ZARN_TerminalListRowLine(list, true, nRow))];
        EXPECT_THAT(row, HasSubstr(std::vector<std::string>{"|FIRST", "|SECOND", "|THIRD"}[nRow])) << row;
    }
}

TEST_F(TerminalDialogTest, KeysMoveTheFocusTypeChooseAndPress) {
    CFormDialog dialog;
    ASSERT_TRUE(dialog.Create(kFormTemplate, &owner));
    CZARN_TerminalDialogKeys keys;
    dialog.SendMessage(WM_NULL);
    auto* pCombo = static_cast<zplat::ComboBoxControl*>(dialog.State().FindControl(kCombo));
    pCombo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    pCombo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));

    // Tab goes along the tab stops from the focus, Shift-Tab back; the first is OK.
    const auto focused = [&dialog] { return dialog.State().FocusedControl()->Id(); };
    ASSERT_EQ(focused(), IDOK);
    EXPECT_TRUE(keys.Apply(dialog, Sp(K::Tab)));
    EXPECT_EQ(focused(), IDCANCEL);
    EXPECT_TRUE(keys.Apply(dialog, Sp(K::BackTab)));
    EXPECT_TRUE(keys.Apply(dialog, Sp(K::BackTab)));
    EXPECT_EQ(focused(), kList);  // round to the last

    // Into a field: typing goes on at the end, Backspace takes one off; coming back by Tab, the
    // first character replaces the text, as the field's text is all selected then.
    for (int i = 0; i < 3; ++i) keys.Apply(dialog, Sp(K::Tab));  // OK, Cancel, Apply
    keys.Apply(dialog, Sp(K::Tab));                              // the combo
    EXPECT_EQ(focused(), kCombo);
    EXPECT_TRUE(keys.Apply(dialog, Sp(K::Down)));
    EXPECT_EQ(pCombo->Selection(), 0);
    EXPECT_TRUE(keys.Apply(dialog, Sp(K::Down)));
    EXPECT_EQ(pCombo->Selection(), 1);
    EXPECT_TRUE(keys.Apply(dialog, Sp(K::Down)));
    EXPECT_EQ(pCombo->Selection(), 0);  // round again
    EXPECT_THAT(dialog.notes, Contains("CBN_SELCHANGE 100"));
    keys.Apply(dialog, Sp(K::Tab));  // the sorted combo
    keys.Apply(dialog, Sp(K::Tab));
    ASSERT_EQ(focused(), kNumber);
    for (char ch : std::string("-12")) keys.Apply(dialog, Ch(ch));
    EXPECT_EQ(Text(dialog, kNumber), "-12");
    EXPECT_TRUE(keys.Apply(dialog, Sp(K::Backspace)));
    EXPECT_EQ(Text(dialog, kNumber), "-1");
    keys.Apply(dialog, Sp(K::Tab));
    keys.Apply(dialog, Sp(K::BackTab));
    keys.Apply(dialog, Ch('7'));
    EXPECT_EQ(Text(dialog, kNumber), "7");
    EXPECT_THAT(dialog.notes, Contains("EN_KILLFOCUS 101"));

    // A multi-line field takes Enter as a line break, and typing goes on after it.
    while (focused() != kNotes) keys.Apply(dialog, Sp(K::Tab));
    for (const ZARN_TerminalKey& key : {Ch('a'), Sp(K::Enter), Ch('b')}) keys.Apply(dialog, key);
    EXPECT_EQ(Text(dialog, kNotes), "a\r\nb");

    // Arrows along a radio group; Space presses the focused button.
    while (focused() != kRadioA1) keys.Apply(dialog, Sp(K::Tab));
    EXPECT_TRUE(keys.Apply(dialog, Sp(K::Right)));
    EXPECT_TRUE(static_cast<zplat::ButtonControl*>(dialog.State().FindControl(kRadioA2))->IsChecked());
    EXPECT_TRUE(keys.Apply(dialog, Sp(K::Left)));
    EXPECT_TRUE(keys.Apply(dialog, Sp(K::Left)));
    EXPECT_TRUE(static_cast<zplat::ButtonControl*>(dialog.State().FindControl(kRadioA3))->IsChecked());
    while (focused() != kApply) keys.Apply(dialog, Sp(K::Tab));
    EXPECT_TRUE(keys.Apply(dialog, Ch(' ')));
    EXPECT_EQ(dialog.notes.back(), "BN_CLICKED 107");
    EXPECT_FALSE(keys.Apply(dialog, Ch('x')));      // a character on a button does nothing
    EXPECT_TRUE(keys.Apply(dialog, Sp(K::Enter)));  // Enter on a button presses it
    EXPECT_EQ(dialog.notes.back(), "BN_CLICKED 107");

    // Enter in a one-line field presses the default button: OnOK reads the fields ("7" is a
    // number) and ends the dialog.
    while (focused() != kName) keys.Apply(dialog, Sp(K::Tab));
    EXPECT_TRUE(keys.Apply(dialog, Sp(K::Enter)));
    EXPECT_THAT(dialog.notes, Contains("OnOK"));
    EXPECT_EQ(dialog.m_lNumber, 7);
    EXPECT_FALSE(dialog.IsWindowVisible());
}

TEST_F(TerminalDialogTest, EscapeIsCancel) {
    CFormDialog dialog;
    ASSERT_TRUE(dialog.Create(kFormTemplate, &owner));
    CZARN_TerminalDialogKeys keys;
    EXPECT_TRUE(keys.Apply(dialog, Sp(K::Escape)));
    EXPECT_EQ(dialog.notes.back(), "OnCancel");
}

TEST_F(TerminalDialogTest, TheViewerKeysChooseTheGroupTheFormatAndRightClickTheRow) {
    CFormDialog viewer;
    ASSERT_TRUE(viewer.Create(kFormTemplate, &owner));
    EXPECT_EQ(dialogs.Modeless(), &viewer);
    CZARN_TerminalViewerKeys keys;
    EXPECT_FALSE(keys.NextGroup(viewer, 1));  // no entries
    EXPECT_FALSE(keys.RightClick(viewer));    // no rows
    EXPECT_EQ(keys.Row(viewer), std::nullopt);
    auto* pCombo = static_cast<zplat::ComboBoxControl*>(viewer.State().FindControl(kCombo));
    pCombo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("VUMeters"));
    pCombo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Preset"));
    EXPECT_TRUE(keys.NextGroup(viewer, -1));
    EXPECT_EQ(pCombo->Selection(), 1);
    // Chosen from the drop-down: the close-up is what starts the viewer's refresh.
    EXPECT_THAT(viewer.notes, Contains("CBN_CLOSEUP 100"));

    // The first radio group, round: none is checked at first, so A1, then A2, A3 and A1 again.
    for (int nId : {kRadioA1, kRadioA2, kRadioA3, kRadioA1}) {
        EXPECT_TRUE(keys.NextFormat(viewer));
        EXPECT_TRUE(static_cast<zplat::ButtonControl*>(viewer.State().FindControl(nId))->IsChecked()) << nId;
    }

    AddRows(viewer, kList, {"GAIN", "LEVEL"});
    keys.MoveRow(viewer, 5);
    EXPECT_EQ(keys.Row(viewer), 1);
    EXPECT_EQ(keys.RowName(viewer), "LEVEL");
    keys.MoveRow(viewer, -9);
    EXPECT_EQ(keys.RowName(viewer), "GAIN");
    EXPECT_TRUE(keys.RightClick(viewer));
    EXPECT_EQ(viewer.notes.back(), "NM_RCLICK 130 row 0");
    // The cursor's line in the drawing is the row's.
    const std::vector<std::string> lines = Lines(zplat::RenderDialogText(viewer));
    EXPECT_THAT(lines[static_cast<std::size_t>(keys.RowCells(viewer)->nLine)], HasSubstr("GAIN"));
    viewer.DestroyWindow();
    EXPECT_EQ(dialogs.Modeless(), nullptr);
}

TEST_F(TerminalDialogTest, ABoxIsOpenWhileItsLoopRunsAndTheInnermostTakesTheKey) {
    ActingWindow outerUser;
    ActingWindow innerUser;
    ASSERT_TRUE(outerUser.CreateTargetWindow());
    ASSERT_TRUE(innerUser.CreateTargetWindow());
    int nInnerAnswer = 0;
    // Inside the first box, a second one opens; the keys go to it, then to the first again.
    outerUser.action = [&] {
        ASSERT_NE(boxes.Open(), nullptr);
        EXPECT_EQ(boxes.Open()->Marked(), IDRETRY);
        innerUser.action = [&] {
            EXPECT_EQ(boxes.Open()->Marked(), IDOK);
            EXPECT_FALSE(boxes.OnKey(Ch('r')));  // no Retry on it
            EXPECT_TRUE(boxes.OnKey(Sp(K::Enter)));
        };
        innerUser.SetTimer(1, 10);
        nInnerAnswer = MessageBoxA(nullptr, "inner", "", MB_OK);
        ASSERT_NE(boxes.Open(), nullptr);
        EXPECT_EQ(boxes.Open()->Marked(), IDRETRY);
        EXPECT_TRUE(boxes.OnKey(Ch('r')));
    };
    outerUser.SetTimer(1, 10);
    EXPECT_EQ(boxes.Open(), nullptr);
    EXPECT_EQ(MessageBoxA(nullptr, "outer", "", MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(nInnerAnswer, IDOK);
    EXPECT_EQ(boxes.Open(), nullptr);
    EXPECT_EQ(boxes.Asked(), 2);

    // A box that ends without the key (its owner went) is not open any more either.
    CWnd boxOwner;
    ASSERT_TRUE(boxOwner.CreateTargetWindow());
    outerUser.action = [&] {
        ASSERT_NE(boxes.Open(), nullptr);
        boxOwner.DestroyWindow();
        EXPECT_EQ(boxes.Open(), nullptr);
        EXPECT_FALSE(boxes.OnKey(Ch('o')));
    };
    outerUser.SetTimer(1, 10);
    EXPECT_EQ(MessageBoxA(boxOwner.GetSafeHwnd(), "owned", "", MB_OK), 0);
    EXPECT_EQ(boxes.Open(), nullptr);
}

TEST_F(TerminalDialogTest, ABoxWhoseOwnerWentIsForgottenBeforeDeeperLoopsAsk) {
    // The box ends with its owner and its session goes with its loop; nothing asks the presenter
    // until loops deeper than the box's run (a dialog's, then a box's inside it), which must find
    // no box open and touch nothing of the one that went.
    ActingWindow user;
    ASSERT_TRUE(user.CreateTargetWindow());
    CWnd boxOwner;
    ASSERT_TRUE(boxOwner.CreateTargetWindow());
    user.action = [&] { boxOwner.DestroyWindow(); };
    user.SetTimer(1, 10);
    EXPECT_EQ(MessageBoxA(boxOwner.GetSafeHwnd(), "owned", "", MB_OK), 0);

    bool bAsked = false;
    zplat::RunUntil(
        [&] {
            zplat::RunUntil(
                [&] {
                    EXPECT_EQ(boxes.Open(), nullptr);
                    EXPECT_EQ(boxes.OpenDepth(), -1);
                    EXPECT_FALSE(boxes.OnKey(Ch('o')));
                    bAsked = true;
                    return true;
                },
                std::chrono::seconds(1));
            return true;
        },
        std::chrono::seconds(1));
    EXPECT_TRUE(bAsked);
}

}  // namespace
