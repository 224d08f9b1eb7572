/*
 * Formats the statistics as a table and draws it in a frame. The heading and the group lines go
 * through the same Line function, which keeps their columns aligned. Rows are handed out from the
 * top, so in a low panel the writes are the first to go, then the last groups.
 */
#include "host/terminal/ZARN_TerminalStatisticsPanel.h"

#include <cstdio>

#include "host/ZARN_DemoStatisticsCells.h"

namespace {

// The widths are minimums: a longer cell pushes the rest to the right. When every cell fits, a
// line has 105 characters, 94 in cells and 11 blanks between them.
constexpr const char* kLineFormat = "%-10s %7s %7s %9s %8s %6s %7s %7s %7s %11s %5s %10s";

std::string Line(const ZARN_DemoStatisticsRow& cells) {
    // A line that outgrows the buffer is cut by snprintf at 159 characters.
    char sz[160];
    std::snprintf(sz, sizeof(sz), kLineFormat, cells[0].c_str(), cells[1].c_str(), cells[2].c_str(),
                  cells[3].c_str(), cells[4].c_str(), cells[5].c_str(), cells[6].c_str(), cells[7].c_str(),
                  cells[8].c_str(), cells[9].c_str(), cells[10].c_str(), cells[11].c_str());
    return sz;
}

}  // namespace

std::string ZARN_TerminalStatisticsHeading() {
    return Line(ZARN_DemoStatisticsHeadings());
}

std::string ZARN_TerminalStatisticsLine(const ZARN_DemoGroupStatistics& group, zplat::TimePoint now) {
    return Line(ZARN_DemoStatisticsCellsOf(group, now));
}

// ZARN_TerminalLayoutFor adds the same 4 by itself, so the two must change together.
int ZARN_StatisticsPanelRows(std::size_t nGroups) {
    return static_cast<int>(nGroups) + 4;  // the frame, the heading, the writes
}

void ZARN_DrawStatisticsPanel(CZARN_TerminalCanvas& canvas, int nRow, int nColumn, int nRows, int nColumns,
                              const ZARN_TerminalScreenState& state) {
    canvas.Frame(nRow, nColumn, nRows, nColumns, "Reads per group (what \"GetData\" saw; late: above 75 ms)",
                 EZARN_TerminalStyle::Title);
    const int nWidth = nColumns - 4;
    int r = nRow + 1;
    // The last row inside the frame: nine rows from row 10 leave rows 11 to 17 for text.
    const int nLastRow = nRow + nRows - 2;
    if (r <= nLastRow)
        canvas.Text(r++, nColumn + 2, ZARN_TerminalStatisticsHeading(), EZARN_TerminalStyle::Dim, nWidth);
    for (const ZARN_DemoGroupStatistics& group : state.groups) {
        if (r > nLastRow) return;
        // A skipped group takes no row, so the lines after it move up.
        if (!ZARN_DemoGroupIsShown(group)) continue;
        const EZARN_TerminalStyle eStyle =
            ZARN_DemoGroupIsFailing(group) ? EZARN_TerminalStyle::Bad : EZARN_TerminalStyle::Normal;
        canvas.Text(r++, nColumn + 2, ZARN_TerminalStatisticsLine(group, state.now), eStyle, nWidth);
    }
    if (r <= nLastRow) {
        canvas.Text(r, nColumn + 2, ZARN_DemoWritesText(state.nWrites, state.nLostWrites),
                    EZARN_TerminalStyle::Dim, nWidth);
    }
}
