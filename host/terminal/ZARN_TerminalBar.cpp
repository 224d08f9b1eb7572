/*
 * Draws a level meter as text and picks a style for a cell; the fill and zone arithmetic is left
 * to the meter scale, so both functions need the same width to match.
 */
#include "host/terminal/ZARN_TerminalBar.h"

#include <algorithm>

#include "host/ZARN_DemoMeterScale.h"

std::string ZARN_TerminalBar(int nLevel, int nPeak, int nWidth) {
    if (nWidth < 1) return {};
    const int nFilled = ZARN_DemoMeterFill(nLevel, nWidth);
    std::string bar(static_cast<std::size_t>(nFilled), '#');
    bar.append(static_cast<std::size_t>(nWidth - nFilled), '.');
    if (std::clamp(nPeak, 0, kZARN_DemoFullScale) > 0) {
        // The peak's cell is the last one it fills, so a peak at full scale marks the last cell.
        const int nPeakCell = std::max(ZARN_DemoMeterFill(nPeak, nWidth), 1) - 1;
        // With 10 cells, a peak that fills 8 gives cell 7, marked only if the level fills 7 or
        // fewer; a peak too small to fill one still marks cell 0.
        if (nPeakCell >= nFilled) bar[static_cast<std::size_t>(nPeakCell)] = '|';
    }
    return bar;
}

EZARN_TerminalStyle ZARN_TerminalBarZone(int nCell, int nWidth) {
    switch (ZARN_DemoMeterZoneAt(nCell, nWidth)) {
        case EZARN_DemoMeterZone::Low:
            return EZARN_TerminalStyle::Good;
        case EZARN_DemoMeterZone::High:
            return EZARN_TerminalStyle::Warn;
        case EZARN_DemoMeterZone::Top:
            break;
    }
    return EZARN_TerminalStyle::Bad;
}
