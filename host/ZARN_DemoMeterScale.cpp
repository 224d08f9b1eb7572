/*
 * Integer arithmetic that places a level on a meter and picks its colour zone.
 */
#include "host/ZARN_DemoMeterScale.h"

#include <algorithm>

// Adding half the scale before dividing rounds to nearest: 243 over 10 cells is (2430 + 127) / 255
// = 10.
int ZARN_DemoMeterFill(int nValue, int nWidth) {
    return (std::clamp(nValue, 0, kZARN_DemoFullScale) * nWidth + kZARN_DemoFullScale / 2) /
           kZARN_DemoFullScale;
}

EZARN_DemoMeterZone ZARN_DemoMeterZoneAt(int nAt, int nWidth) {
    // Keeps a meter with no width from dividing by zero.
    if (nWidth < 1) return EZARN_DemoMeterZone::Low;
    // In ten cells, cell 7 is at 70 and starts High, cell 9 at 90 starts Top.
    const int nPercent = (nAt * 100) / nWidth;
    if (nPercent < 70) return EZARN_DemoMeterZone::Low;
    if (nPercent < 90) return EZARN_DemoMeterZone::High;
    return EZARN_DemoMeterZone::Top;
}
