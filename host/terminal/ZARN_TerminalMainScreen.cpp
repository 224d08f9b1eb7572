/*
 * Draws one frame of the main screen onto the canvas. The help is wrapped first, because its
 * number of lines is one of the needs from which the layout is worked out. The canvas is then
 * blanked and each panel is painted into its rectangle from the state alone. The layout is
 * returned so that the caller knows where the viewer's rectangle lies, which gets nothing but the
 * blanks here.
 */
#include "host/terminal/ZARN_TerminalMainScreen.h"

#include "host/terminal/ZARN_TerminalCommands.h"
#include "host/terminal/ZARN_TerminalMetersPanel.h"
#include "host/terminal/ZARN_TerminalStatisticsPanel.h"
#include "host/terminal/ZARN_TerminalValuesPanel.h"

namespace {

// The run's text is written after the fixed title, so on a narrow screen it covers the title's
// end.
void DrawTitle(CZARN_TerminalCanvas& canvas, const ZARN_TerminalRect& rect,
               const ZARN_TerminalScreenState& state) {
    canvas.Fill(rect.nRow, rect.nColumn, 1, rect.nColumns, EZARN_TerminalStyle::Title);
    canvas.Text(rect.nRow, rect.nColumn + 1,
                "zarn-demo: the data manager control against a simulated processor",
                EZARN_TerminalStyle::Title, rect.nColumns - 2);
    const std::string right = ZARN_DemoRunText(state);
    // Right-aligned with one blank cell after it: in 80 columns a text of 20 characters starts at
    // column 59. A text too long for the row is left out rather than cut.
    const int nAt = rect.nColumns - static_cast<int>(right.size()) - 1;
    if (nAt < 0) return;
    canvas.Text(rect.nRow, rect.nColumn + nAt, right,
                ZARN_DemoRunIsAlarm(state) ? EZARN_TerminalStyle::Bad : EZARN_TerminalStyle::Title);
}

}  // namespace

std::vector<std::string> ZARN_TerminalWrap(const std::string& text, int nWidth) {
    std::vector<std::string> lines;
    // A width below one could never use up the text, so it gives no lines.
    if (nWidth < 1) return lines;
    const std::size_t nMax = static_cast<std::size_t>(nWidth);
    std::string rest = text;
    // A cut may fall at nMax itself, which gives a full line. With a width of 10, "q quit  p
    // reload" is cut at the double blank at 6 into "q quit" and "p reload".
    while (rest.size() > nMax) {
        // Cut at a double blank (between two keys' texts) where there is one, else at a blank.
        std::size_t nCut = rest.rfind("  ", nMax);
        // A cut at 0 would give an empty line, so a blank found there counts as none.
        if (nCut == std::string::npos || nCut == 0) nCut = rest.rfind(' ', nMax);
        // A word longer than the width is split at the width.
        if (nCut == std::string::npos || nCut == 0) nCut = nMax;
        lines.push_back(rest.substr(0, nCut));
        // The blanks at the cut are dropped, so the next line starts with a character; if only
        // blanks are left, the loop ends without another line.
        const std::size_t nNext = rest.find_first_not_of(' ', nCut);
        rest = nNext == std::string::npos ? std::string() : rest.substr(nNext);
    }
    if (!rest.empty()) lines.push_back(rest);
    return lines;
}

std::vector<std::string> ZARN_TerminalHelpLines(bool bDebug, int nWidth) {
    std::vector<std::string> lines = ZARN_TerminalWrap(ZARN_TerminalHelpLine(), nWidth);
    if (bDebug) {
        // Wrapped apart from the main help, so that the viewer's keys start on a line of their
        // own.
        for (std::string& line : ZARN_TerminalWrap(ZARN_TerminalViewerHelpLine(), nWidth))
            lines.push_back(std::move(line));
    }
    return lines;
}

ZARN_TerminalLayout ZARN_DrawMainScreen(CZARN_TerminalCanvas& canvas, const ZARN_TerminalScreenState& state) {
    // Two columns less than the canvas, to match the margin of one cell on each side with which
    // the help is drawn below.
    const std::vector<std::string> help = ZARN_TerminalHelpLines(state.bDebug, canvas.Columns() - 2);
    ZARN_TerminalLayoutNeeds needs;
    needs.nMeters = state.meters.size();
    needs.nPreset = state.preset.size();
    // Counts the groups that the statistics panel skips too, so its rectangle can have rows to
    // spare.
    needs.nGroups = state.groups.size();
    needs.nHelpLines = static_cast<int>(help.size());
    needs.bDebug = state.bDebug;
    const ZARN_TerminalLayout layout = ZARN_TerminalLayoutFor(canvas.Rows(), canvas.Columns(), needs);

    // Panels that are left out paint nothing, so without this fill older cells could stay in their
    // place.
    canvas.Fill(0, 0, canvas.Rows(), canvas.Columns(), EZARN_TerminalStyle::Normal);
    if (!layout.title.IsEmpty()) DrawTitle(canvas, layout.title, state);
    const auto draw = [](const ZARN_TerminalRect& rect, auto&& paint) {
        if (!rect.IsEmpty()) paint(rect);
    };
    draw(layout.meters, [&](const ZARN_TerminalRect& r) {
        ZARN_DrawMetersPanel(canvas, r.nRow, r.nColumn, r.nRows, r.nColumns, state.meters);
    });
    draw(layout.plugIns, [&](const ZARN_TerminalRect& r) {
        ZARN_DrawValuesPanel(canvas, r.nRow, r.nColumn, r.nRows, r.nColumns,
                             "Plug-ins (PlugIns, every 20th read)", state.plugIns,
                             EZARN_TerminalValuesLayout::Flowing);
    });
    draw(layout.settings, [&](const ZARN_TerminalRect& r) {
        ZARN_DrawValuesPanel(canvas, r.nRow, r.nColumn, r.nRows, r.nColumns, "Settings (s reloads)",
                             state.settings, EZARN_TerminalValuesLayout::Flowing);
    });
    draw(layout.preset, [&](const ZARN_TerminalRect& r) {
        ZARN_DrawValuesPanel(canvas, r.nRow, r.nColumn, r.nRows, r.nColumns,
                             "Preset (p reloads; arrows change)", state.preset,
                             EZARN_TerminalValuesLayout::OnePerLine, state.presetPick);
    });
    draw(layout.statistics, [&](const ZARN_TerminalRect& r) {
        ZARN_DrawStatisticsPanel(canvas, r.nRow, r.nColumn, r.nRows, r.nColumns, state);
    });
    if (!layout.status.IsEmpty())
        canvas.Text(layout.status.nRow, 1, state.strStatus, EZARN_TerminalStyle::Normal,
                    layout.status.nColumns - 2);
    // The layout gives the help at most a quarter of the rows, so in 24 rows the lines after the
    // sixth are dropped. On a screen too small for panels its rectangle is empty and no help is
    // drawn.
    for (std::size_t i = 0; i < help.size() && static_cast<int>(i) < layout.help.nRows; ++i)
        canvas.Text(layout.help.nRow + static_cast<int>(i), 1, help[i], EZARN_TerminalStyle::Dim,
                    layout.help.nColumns - 2);
    return layout;
}
