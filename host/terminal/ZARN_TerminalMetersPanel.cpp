/*
 * Each meter takes one line inside the frame, and the bars share one starting column and one
 * width, both set by the longest name. Meters beyond the frame's inner rows are not drawn, though
 * their names still count for that width.
 */
#include "host/terminal/ZARN_TerminalMetersPanel.h"

#include <algorithm>
#include <cstdio>

#include "host/terminal/ZARN_TerminalBar.h"

namespace {

constexpr int kNumbers = 10;  // " 123 / 140"

}  // namespace

void ZARN_DrawMetersPanel(CZARN_TerminalCanvas& canvas, int nRow, int nColumn, int nRows, int nColumns,
                          const std::vector<ZARN_TerminalVariable>& meters) {
    canvas.Frame(nRow, nColumn, nRows, nColumns, "Meters (VUMeters: level / peak)",
                 EZARN_TerminalStyle::Title);
    std::size_t nName = 0;
    for (const ZARN_TerminalVariable& meter : meters) nName = std::max(nName, meter.strName.size());
    const int nLeft = nColumn + 2;
    // Takes off the frame and a blank on both sides (4), the names, the blank after them and the
    // numbers: 44 columns with names of 8 leave a bar of 21.
    const int nBar = nColumns - 4 - static_cast<int>(nName) - 1 - kNumbers;
    for (std::size_t i = 0; i < meters.size() && static_cast<int>(i) < nRows - 2; ++i) {
        const int r = nRow + 1 + static_cast<int>(i);
        const ZARN_TerminalVariable& meter = meters[i];
        canvas.Text(r, nLeft, meter.strName, EZARN_TerminalStyle::Normal, nColumns - 4);
        // With no room for a bar the numbers go too, and the name stands alone.
        if (nBar < 1) continue;
        const int nBarAt = nLeft + static_cast<int>(nName) + 1;
        if (meter.values.empty()) {
            canvas.Text(r, nBarAt, std::string(static_cast<std::size_t>(nBar), '.'),
                        EZARN_TerminalStyle::Dim);
            canvas.Text(r, nBarAt + nBar, "   - /   -", EZARN_TerminalStyle::Dim);
            continue;
        }
        const int nLevel = static_cast<int>(meter.values[0]);
        const int nPeak = meter.values.size() > 1 ? static_cast<int>(meter.values[1]) : 0;
        const std::string bar = ZARN_TerminalBar(nLevel, nPeak, nBar);
        for (int c = 0; c < nBar; ++c) {
            const char ch = bar[static_cast<std::size_t>(c)];
            // Drawn cell by cell because the style follows the cell's place along the bar, not the
            // meter's level.
            canvas.Text(r, nBarAt + c, std::string(1, ch),
                        ch == '.' ? EZARN_TerminalStyle::Dim : ZARN_TerminalBarZone(c, nBar));
        }
        char szNumbers[32];
        std::snprintf(szNumbers, sizeof(szNumbers), " %3d / %3d", nLevel, nPeak);
        canvas.Text(r, nBarAt + nBar, szNumbers);
    }
}
