#include "host/terminal/ZARN_TerminalLayout.h"

#include <algorithm>

namespace {

constexpr int kPlugInsRows = 5;   // the frame and three lines of flowing values
constexpr int kSettingsRows = 4;  // the frame and two
constexpr int kMinViewerRows = 8;

// Takes up to nWant rows from the top of what is left; fewer at the end of the room.
ZARN_TerminalRect Take(int& rnRow, int nLastRow, int nColumn, int nColumns, int nWant) {
    const int nRows = std::min(nWant, nLastRow - rnRow);
    if (nRows < 3) return {};
    const ZARN_TerminalRect rect{rnRow, nColumn, nRows, nColumns};
    rnRow += nRows;
    return rect;
}

}  // namespace

ZARN_TerminalLayout ZARN_TerminalLayoutFor(int nRows, int nColumns, const ZARN_TerminalLayoutNeeds& needs) {
    ZARN_TerminalLayout layout;
    if (nRows < 4 || nColumns < 20) {
        layout.title = {0, 0, std::min(nRows, 1), nColumns};
        return layout;
    }
    layout.title = {0, 0, 1, nColumns};
    const int nHelpLines = std::clamp(needs.nHelpLines, 1, std::max(nRows / 4, 1));
    layout.help = {nRows - nHelpLines, 0, nHelpLines, nColumns};
    layout.status = {layout.help.nRow - 1, 0, 1, nColumns};
    const int nEnd = layout.status.nRow;  // panels end above the status line

    const int nLeftColumns = nColumns * 11 / 20;
    const int nRightColumns = nColumns - nLeftColumns;
    int nLeftRow = 1;
    layout.meters = Take(nLeftRow, nEnd, 0, nLeftColumns, static_cast<int>(needs.nMeters) + 2);
    layout.plugIns = Take(nLeftRow, nEnd, 0, nLeftColumns, kPlugInsRows);
    layout.settings = Take(nLeftRow, nEnd, 0, nLeftColumns, kSettingsRows);
    int nRightRow = 1;
    layout.preset = Take(nRightRow, nEnd, nLeftColumns, nRightColumns, static_cast<int>(needs.nPreset) + 2);

    int nRow = std::max(nLeftRow, nRightRow);
    layout.statistics = Take(nRow, nEnd, 0, nColumns, static_cast<int>(needs.nGroups) + 4);
    if (needs.bDebug) layout.viewer = Take(nRow, nEnd, 0, nColumns, std::max(nEnd - nRow, kMinViewerRows));
    return layout;
}
