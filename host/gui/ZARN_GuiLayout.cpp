/*
 * Works out the widgets' rectangles by plain arithmetic, with no FLTK calls. Fixed heights are
 * taken off the top and the bottom first; the body between them is split into two columns, where
 * the meters and the preset take up what is left. ZARN_GuiPreferredSize adds up the same heights
 * in the other direction, so a change to the stacking has to be made in both functions.
 */
#include "host/gui/ZARN_GuiLayout.h"

#include <algorithm>

namespace {

constexpr int kMargin = 8;
constexpr int kMenuHeight = 25;
constexpr int kToolsHeight = 34;
constexpr int kTitleHeight = 20;
constexpr int kEditorHeight = 64;
constexpr int kStatusHeight = 22;
constexpr int kHelpHeight = 34;
constexpr int kMeterLine = 26;
constexpr int kSmallTableRows = 8;  // plug-ins and settings: rows shown before they scroll

int StatisticsHeight(const ZARN_GuiLayoutNeeds& needs) {
    // Four groups give (4 + 2) * 22 = 132 pixels; with no group yet, room for one is kept.
    return (std::max(needs.nGroups, 1) + 2) * kZARN_GuiRowHeight;  // the heading, a row to spare
}

}  // namespace

ZARN_GuiLayout ZARN_GuiLayoutFor(int w, int h, const ZARN_GuiLayoutNeeds& needs) {
    w = std::max(w, kZARN_GuiMinWidth);
    h = std::max(h, kZARN_GuiMinHeight);
    ZARN_GuiLayout layout;
    layout.menu = {0, 0, w, kMenuHeight};
    layout.tools = {0, kMenuHeight, w, kToolsHeight};

    // From the bottom up: the keys, the status line, the writes, the statistics.
    layout.help = {kMargin, h - kHelpHeight, w - 2 * kMargin, kHelpHeight};
    layout.status = {kMargin, layout.help.y - kStatusHeight, w - 2 * kMargin, kStatusHeight};
    layout.writes = {kMargin, layout.status.y - kStatusHeight, w - 2 * kMargin, kStatusHeight};
    const int nStatistics = StatisticsHeight(needs);
    layout.statistics = {kMargin, layout.writes.y - nStatistics, w - 2 * kMargin, nStatistics};
    layout.statisticsTitle = {kMargin, layout.statistics.y - kTitleHeight, w - 2 * kMargin, kTitleHeight};

    const int nTop = layout.tools.Bottom() + kMargin / 2;
    const int nBodyBottom = layout.statisticsTitle.y - kMargin / 2;
    // Three margins: left, middle and right. At w = 901 the left column gets 438 and the right
    // one, given what remains, 439.
    const int nLeftWidth = (w - 3 * kMargin) / 2;
    const int nRightX = 2 * kMargin + nLeftWidth;
    const int nRightWidth = w - kMargin - nRightX;

    // Left: the meters take what the two small tables leave, the tables at least three rows.
    const int nBodyHeight = nBodyBottom - nTop;
    const int nSmallWanted = (kSmallTableRows + 1) * kZARN_GuiRowHeight + 8;  // with the frame
    const int nMetersWanted = std::max(needs.nMeters, 1) * kMeterLine;
    const int nSmallLeast = 4 * kZARN_GuiRowHeight;
    // At 900 by 620 with 8 meters and 4 groups the body is 323 high: 323 - 40 - 4 - 208 leaves 71,
    // which is raised to 88, and the meters get 191 of the 208 they want. In a tall window the
    // tables stop at 206 and the meters take the rest.
    int nSmall =
        std::clamp(nBodyHeight - 2 * kTitleHeight - kMargin / 2 - nMetersWanted, nSmallLeast, nSmallWanted);
    const int nMeters = nBodyHeight - 2 * kTitleHeight - kMargin / 2 - nSmall;
    layout.metersTitle = {kMargin, nTop, nLeftWidth, kTitleHeight};
    layout.meters = {kMargin, layout.metersTitle.Bottom(), nLeftWidth, nMeters};
    const int nSmallY = layout.meters.Bottom() + kMargin / 2;
    const int nHalf = (nLeftWidth - kMargin) / 2;
    layout.plugInsTitle = {kMargin, nSmallY, nHalf, kTitleHeight};
    layout.plugIns = {kMargin, layout.plugInsTitle.Bottom(), nHalf, nSmall};
    layout.settingsTitle = {kMargin + nHalf + kMargin, nSmallY, nLeftWidth - nHalf - kMargin, kTitleHeight};
    layout.settings = {layout.settingsTitle.x, layout.settingsTitle.Bottom(), layout.settingsTitle.w, nSmall};

    // Right: the preset over its editor.
    layout.presetTitle = {nRightX, nTop, nRightWidth, kTitleHeight};
    // Placed before the preset, whose height is measured down to the editor's top.
    layout.editor = {nRightX, nBodyBottom - kEditorHeight, nRightWidth, kEditorHeight};
    layout.preset = {nRightX, layout.presetTitle.Bottom(), nRightWidth,
                     layout.editor.y - kMargin / 2 - layout.presetTitle.Bottom()};
    return layout;
}

void ZARN_GuiPreferredSize(const ZARN_GuiLayoutNeeds& needs, int& w, int& h) {
    w = 1100;
    // The left column at full height: 458 with the default needs. The window then opens 755 high,
    // and ZARN_GuiLayoutFor gives the small tables exactly their 206.
    const int nBody = 2 * kTitleHeight + kMargin / 2 + std::max(needs.nMeters, 1) * kMeterLine +
                      (kSmallTableRows + 1) * kZARN_GuiRowHeight + 8;
    h = std::max(kZARN_GuiMinHeight, kMenuHeight + kToolsHeight + kMargin / 2 + nBody + kMargin / 2 +
                                         kTitleHeight + StatisticsHeight(needs) + 2 * kStatusHeight +
                                         kHelpHeight);
}
