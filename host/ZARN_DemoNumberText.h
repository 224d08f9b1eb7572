// The demo's figures as text: a duration in milliseconds, a number with fixed decimals.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/loop/Clock.h"

inline double ZARN_DemoMilliseconds(zplat::ClockDuration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

inline std::string ZARN_DemoFixed(double dValue, int nDecimals) {
    char szValue[64];
    std::snprintf(szValue, sizeof(szValue), "%.*f", nDecimals, dValue);
    return szValue;
}
