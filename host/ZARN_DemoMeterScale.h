// A level meter's scale, the same in every front end: values of 0 to 255 over a width (cells of a
// terminal, pixels of a window), and the zones a meter shows in colour.
#pragma once

inline constexpr int kZARN_DemoFullScale = 255;

// How much of nWidth a value fills, rounded to the nearest: 0 fills none, full scale all of it.
// Values outside 0-255 are held to it.
int ZARN_DemoMeterFill(int nValue, int nWidth);

enum class EZARN_DemoMeterZone {
    Low,   // the first 70 % of the scale
    High,  // up to 90 %
    Top,   // the rest
};

// The zone at nAt (0 to nWidth - 1) of a meter nWidth wide.
EZARN_DemoMeterZone ZARN_DemoMeterZoneAt(int nAt, int nWidth);
