/*
 * Converts between a dialog's pixels and the cells of its text drawing in integers alone; the 4.5
 * pixel cell width becomes doubled pixels over 9.
 */
#include "host/terminal/ZARN_TerminalDialogGeometry.h"

#include <algorithm>

#include "platform/dialogs/CDialog.h"

namespace {

constexpr int kFrame = 1;  // the caption line, and the "|" at the left

// Rounds down below zero too, where plain division goes toward zero: FloorDiv(-1, 13) is -1, not
// 0. b must be positive.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
// Rounds to the nearest column: x = 6 gives 16 / 9 = 1, x = 7 gives 18 / 9 = 2.
int ColumnOf(int x) {
    return FloorDiv(2 * x + 4, 9);
}
int RowOf(int y) {
    return FloorDiv(y + 5, 13);
}

}  // namespace

ZARN_TerminalCells ZARN_TerminalCellsOf(const CDialog& dialog, const CWnd& control) {
    RECT origin{};
    dialog.GetWindowRect(&origin);
    RECT rect{};
    control.GetWindowRect(&rect);
    const int c0 = ColumnOf(rect.left - origin.left);
    const int r0 = RowOf(rect.top - origin.top);
    const int c1 = std::max(ColumnOf(rect.right - origin.left), c0 + 1);
    const int r1 = std::max(RowOf(rect.bottom - origin.top), r0 + 1);
    return {r0 + kFrame, c0 + kFrame, r1 - r0, c1 - c0};
}

int ZARN_TerminalListRowLine(const ZARN_TerminalCells& list, bool bBorder, int nRow) {
    return list.nLine + (bBorder ? 1 : 0) + 1 + nRow;
}

int ZARN_TerminalPixelsAcross(int nColumns) {
    // The smallest width whose column count, (2x + 4) / 9, is nColumns less the two frame columns.
    const int nInner = std::max(nColumns - 2, 0);
    // For 80 columns nInner is 78 and the width (702 - 3) / 2 = 349, which ColumnOf turns back
    // into 702 / 9 = 78.
    return std::max((9 * nInner - 4 + 1) / 2, 0);
}

int ZARN_TerminalPixelsDown(int nLines) {
    const int nInner = std::max(nLines - 2, 0);
    return std::max(13 * nInner - 5, 0);
}
