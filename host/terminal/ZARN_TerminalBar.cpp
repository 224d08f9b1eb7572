#include "host/terminal/ZARN_TerminalBar.h"

#include <algorithm>

namespace {

constexpr int kFullScale = 255;

// The cells a value fills, rounded to the nearest: 0 fills none, full scale every one.
int Cells(int nValue, int nWidth) {
    return (std::clamp(nValue, 0, kFullScale) * nWidth + kFullScale / 2) / kFullScale;
}

}  // namespace

std::string ZARN_TerminalBar(int nLevel, int nPeak, int nWidth) {
    if (nWidth < 1) return {};
    const int nFilled = Cells(nLevel, nWidth);
    std::string bar(static_cast<std::size_t>(nFilled), '#');
    bar.append(static_cast<std::size_t>(nWidth - nFilled), '.');
    if (std::clamp(nPeak, 0, kFullScale) > 0) {
        // The peak's cell is the last one it fills, so a peak at full scale marks the last cell.
        const int nPeakCell = std::max(Cells(nPeak, nWidth), 1) - 1;
        if (nPeakCell >= nFilled) bar[static_cast<std::size_t>(nPeakCell)] = '|';
    }
    return bar;
}

EZARN_TerminalStyle ZARN_TerminalBarZone(int nCell, int nWidth) {
    if (nWidth < 1) return EZARN_TerminalStyle::Good;
    const int nPercent = (nCell * 100) / nWidth;
    if (nPercent < 70) return EZARN_TerminalStyle::Good;
    if (nPercent < 90) return EZARN_TerminalStyle::Warn;
    return EZARN_TerminalStyle::Bad;
}
