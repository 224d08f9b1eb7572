// The text renderer: a small dialog drawn in two states and compared with the snapshots under
// snapshots/ (ZARN_UPDATE_SNAPSHOTS=1 writes them anew), and where the grid puts a control.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogTemplateRegistry.h"
#include "platform/render/TextRenderer.h"
#include "tests/platform/dialogs/DialogTest.h"
#include "tests/support/Snapshot.h"

namespace zplat::test {
namespace {

constexpr UINT kMarkTemplate = 9006;  // one text "X", for the grid

void ExpectSnapshot(const std::string& name, const std::string& text) {
    zarn_test::ExpectSnapshot(ZARN_SNAPSHOT_DIR, name, text);
}

class TextRenderer : public DialogTest {
protected:
    // Two entries, two columns (the second right-aligned), two rows.
    static void Fill(CFormDialog& dialog) {
        dialog.m_cbFirst.AddString("VUMeters");
        dialog.m_cbFirst.AddString("PlugIns");
        dialog.m_lcRows.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
        dialog.m_lcRows.InsertColumn(1, "Value", LVCFMT_RIGHT, 90);
        dialog.m_lcRows.InsertItem(0, "LEVEL_LEFT");
        dialog.m_lcRows.SetItemText(0, 1, "12 ");
        dialog.m_lcRows.InsertItem(1, "LEVEL_RIGHT");
        dialog.m_lcRows.SetItemText(1, 1, "300 ");
    }
};

TEST_F(TextRenderer, AFreshDialogShowsItsControlsTheFocusAndTheDefaultButton) {
    CFormDialog dialog(kSmallTemplate);
    ASSERT_TRUE(dialog.Create(kSmallTemplate, &owner));
    Fill(dialog);
    ExpectSnapshot("small-fresh", RenderDialogText(dialog));
}

TEST_F(TextRenderer, ADialogInUseShowsValuesChecksTheSelectionAndTheFocus) {
    CFormDialog dialog(kSmallTemplate);
    ASSERT_TRUE(dialog.Create(kSmallTemplate, &owner));
    Fill(dialog);
    DialogDriver driver(dialog);
    ASSERT_TRUE(driver.Click(kRadioA2));
    ASSERT_TRUE(driver.Type(kNumber, "-42"));
    ASSERT_TRUE(driver.SelectEntry(kCombo, 1));
    ASSERT_TRUE(driver.RightClickRow(kList, 1));
    ExpectSnapshot("small-in-use", RenderDialogText(dialog));
}

TEST_F(TextRenderer, AnOpenDropDownIsDrawnOverWhatLiesBelowIt) {
    CFormDialog dialog(kSmallTemplate);
    ASSERT_TRUE(dialog.Create(kSmallTemplate, &owner));
    Fill(dialog);
    DialogDriver driver(dialog);
    ASSERT_TRUE(driver.SelectEntry(kCombo, 1));
    ASSERT_TRUE(driver.OpenDropDown(kCombo));
    const std::string text = RenderDialogText(dialog);
    ExpectSnapshot("small-drop-down", text);
    // The same state draws the same text.
    EXPECT_EQ(RenderDialogText(dialog), text);
}

// A cell is 4.5 pixels across and 13 down: a text at (x, y) pixels starts in column
// (2x + 4) / 9 and row (y + 5) / 13.
TEST_F(TextRenderer, TheGridPutsAControlInTheCellItsPixelsFallIn) {
    DialogTemplate mark;
    mark.nId = kMarkTemplate;
    mark.cx = 120;
    mark.cy = 100;
    mark.dwStyle = WS_POPUP | WS_VISIBLE;
    mark.items = {{IDC_STATIC, DialogItemKind::Static, 0, "X", 0, 0, 4, 8}};
    RegisterDialogTemplate(mark);
    struct Place {
        int x, y;
        int column, row;
    };
    const std::vector<Place> cases = {
        {0, 0, 0, 0}, {2, 7, 0, 0}, {3, 8, 1, 1}, {9, 13, 2, 1}, {45, 130, 10, 10}, {-20, 0, -1, -1},
    };
    for (const Place& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        CDialog dialog(kMarkTemplate);
        ASSERT_TRUE(dialog.Create(kMarkTemplate, &owner));
        CWnd* pMark = dialog.GetDlgItem(IDC_STATIC);
        ASSERT_TRUE(pMark->SetWindowPos(nullptr, c.x, c.y, 6, 13, SWP_NOZORDER));
        std::istringstream lines(RenderDialogText(dialog));
        std::string line;
        std::getline(lines, line);  // the title
        int nFoundRow = -1;
        int nFoundColumn = -1;
        for (int nRow = 0; std::getline(lines, line); ++nRow) {
            const std::size_t at = line.find('X', 1);
            if (at != std::string::npos && at + 1 < line.size()) {
                nFoundRow = nRow;
                nFoundColumn = static_cast<int>(at) - 1;  // after the frame
            }
        }
        EXPECT_EQ(nFoundColumn, c.column);
        EXPECT_EQ(nFoundRow, c.row);
    }
}

TEST_F(TextRenderer, AWindowlessDialogDrawsNothing) {
    CFormDialog dialog(kSmallTemplate);
    EXPECT_EQ(RenderDialogText(dialog), "");
}

}  // namespace
}  // namespace zplat::test
