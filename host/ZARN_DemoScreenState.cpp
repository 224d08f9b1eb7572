/*
 * Turns a screen state into the status texts and the alarm flag, using nothing but the values
 * passed in.
 */
#include "host/ZARN_DemoScreenState.h"

#include <chrono>
#include <cstdio>

std::string ZARN_DemoElapsedText(zplat::ClockDuration elapsed) {
    // Tenths are cut, not rounded: 67,890 ms give 678 tenths, so 1 minute, 67 % 60 = 7 seconds and
    // 8 tenths. Minutes run on past 59.
    const long long nTenths = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 100;
    char sz[32];
    std::snprintf(sz, sizeof(sz), "%lld:%02lld.%lld", nTenths / 600, (nTenths / 10) % 60, nTenths % 10);
    return sz;
}

std::string ZARN_DemoRunText(const ZARN_DemoScreenState& state) {
    std::string text = "reading: ";
    text += state.bReading ? "on" : "SUSPENDED";
    text += "   fault: ";
    text += ZARN_DemoFaultName(state.eFault);
    if (state.eFault == EZARN_DemoFault::Slow) text += " (" + std::to_string(state.nSlowMs) + " ms)";
    text += "   " + ZARN_DemoElapsedText(state.elapsed);
    if (state.bDebug) text = "DEBUG   " + text;
    return text;
}

bool ZARN_DemoRunIsAlarm(const ZARN_DemoScreenState& state) {
    return !state.bReading || state.eFault != EZARN_DemoFault::None;
}
