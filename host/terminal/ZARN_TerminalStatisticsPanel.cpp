/*
 * Read statistics become a table of text lines, drawn inside a frame with the writes below. The
 * heading and the group lines go through one format, which keeps their columns aligned. Ages are
 * measured from the state's own time, so all lines of a frame refer to the same instant.
 */
#include "host/terminal/ZARN_TerminalStatisticsPanel.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr const char* kPolledGroup = "VUMeters";
// Each field is a string, so a column can hold "-" as well as a number. The widths are minimums
// that add up to 105 characters with the blanks between; a longer value pushes the rest of its
// line to the right. A column added here needs its argument in both the heading and the line.
constexpr const char* kLineFormat = "%-10s %7s %7s %9s %8s %6s %7s %7s %7s %11s %5s %10s";

double Milliseconds(zplat::ClockDuration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::string Fixed(double d, int nDecimals) {
    char sz[32];
    std::snprintf(sz, sizeof(sz), "%.*f", nDecimals, d);
    return sz;
}

}  // namespace

std::string ZARN_TerminalStatisticsHeading() {
    char sz[160];
    std::snprintf(sz, sizeof(sz), kLineFormat, "group", "reads", "good", "no-answer", "no-block", "short",
                  "last ms", "avg ms", "max ms", "period ms", "late", "since good");
    return sz;
}

std::string ZARN_TerminalStatisticsLine(const ZARN_DemoGroupStatistics& group, zplat::TimePoint now) {
    // Without reads there is nothing to divide by, and "-" tells that apart from a measured 0.000.
    // Four reads of 10 ms in total give "2.500".
    const std::string average =
        group.nReads > 0 ? Fixed(Milliseconds(group.totalTime) / static_cast<double>(group.nReads), 3) : "-";
    const std::string last = group.nReads > 0 ? Fixed(Milliseconds(group.lastTime), 3) : "-";
    const std::string maximum = group.nReads > 0 ? Fixed(Milliseconds(group.maxTime), 3) : "-";
    // Only "VUMeters" is polled at the 50 ms the control aims at; the others' period is only shown.
    const bool bPolled = group.strName == kPolledGroup;
    const std::optional<zplat::ClockDuration> period = group.AchievedPeriod();
    // A polled group that achieved 50.2 against a target count of 50 reads "50.2/50"; other groups
    // show the first number alone.
    std::string achieved = period ? Fixed(Milliseconds(*period), 1) : "-";
    if (period && bPolled) achieved += "/" + std::to_string(CZARN_DemoReadStatistics::kTargetPeriod.count());
    const std::string late = bPolled ? std::to_string(group.nLateIntervals) : "-";
    const std::string sinceGood =
        group.lastGood ? Fixed(std::chrono::duration<double>(now - *group.lastGood).count(), 2) + " s"
                       : "none";
    char sz[160];
    std::snprintf(sz, sizeof(sz), kLineFormat, group.strName.empty() ? "(none)" : group.strName.c_str(),
                  std::to_string(group.nReads).c_str(), std::to_string(group.nGood).c_str(),
                  std::to_string(group.nNotResponding).c_str(), std::to_string(group.nNoBlock).c_str(),
                  std::to_string(group.nShortBlock).c_str(), last.c_str(), average.c_str(), maximum.c_str(),
                  achieved.c_str(), late.c_str(), sinceGood.c_str());
    return sz;
}

int ZARN_StatisticsPanelRows(std::size_t nGroups) {
    // ZARN_TerminalLayoutFor adds the same 4 by itself, so a line added to the panel has to be
    // counted in both places.
    return static_cast<int>(nGroups) + 4;  // the frame, the heading, the writes
}

void ZARN_DrawStatisticsPanel(CZARN_TerminalCanvas& canvas, int nRow, int nColumn, int nRows, int nColumns,
                              const ZARN_TerminalScreenState& state) {
    canvas.Frame(nRow, nColumn, nRows, nColumns, "Reads per group (what \"GetData\" saw; late: above 75 ms)",
                 EZARN_TerminalStyle::Title);
    const int nWidth = nColumns - 4;
    int r = nRow + 1;
    // The last row inside the frame: a panel of 6 rows at row 10 has its frame on 10 and 15, so
    // text may go down to 14.
    const int nLastRow = nRow + nRows - 2;
    if (r <= nLastRow)
        canvas.Text(r++, nColumn + 2, ZARN_TerminalStatisticsHeading(), EZARN_TerminalStyle::Dim, nWidth);
    for (const ZARN_DemoGroupStatistics& group : state.groups) {
        // Returns instead of leaving the loop, as the writes line would have no room either.
        if (r > nLastRow) return;
        // Groups read by no one (an area the description does not name) take no line until read.
        if (group.strName.empty() && group.nReads == 0) continue;
        // Earlier failures alone do not mark a group: it is Bad while no read was ever good or the
        // latest read came after the last good one, and turns Normal again with the next good
        // read.
        const EZARN_TerminalStyle eStyle =
            group.Failures() > 0 && (!group.lastGood || (group.lastRead && *group.lastRead > *group.lastGood))
                ? EZARN_TerminalStyle::Bad
                : EZARN_TerminalStyle::Normal;
        canvas.Text(r++, nColumn + 2, ZARN_TerminalStatisticsLine(group, state.now), eStyle, nWidth);
    }
    if (r <= nLastRow) {
        canvas.Text(r, nColumn + 2,
                    "writes (\"SetData\") " + std::to_string(state.nWrites) + ", lost while not answering " +
                        std::to_string(state.nLostWrites),
                    EZARN_TerminalStyle::Dim, nWidth);
    }
}
