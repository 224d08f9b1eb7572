// CZARN_DemoLevelMeter: one channel's level meter as the simulated processor drives it. A
// programme signal (beats and phrases, a function of time) goes through meter ballistics: a fast
// attack, a slow release and a peak that holds, then falls, so the values move as a real
// meter's do when they are read every 50 ms.
#pragma once

#include <optional>

#include "platform/core/WinTypes.h"
#include "platform/loop/Clock.h"

class CZARN_DemoLevelMeter {
public:
    static constexpr double kAttackSeconds = 0.010;    // time constant while the level rises
    static constexpr double kReleaseSeconds = 0.300;   // time constant while it falls
    static constexpr double kPeakHoldSeconds = 1.0;    // a peak stays this long...
    static constexpr double kPeakFallPerSecond = 0.6;  // ...then falls by this much of full scale a second

    explicit CZARN_DemoLevelMeter(int nChannel);

    // Moves the meter on to the time t; a time before the last one changes nothing. The first
    // call starts the meter at rest, at t.
    void Update(zplat::TimePoint t);

    // 0 (silence) to 255 (full scale).
    BYTE Level() const;
    BYTE Peak() const;

    // The channel's programme at a time, 0 to 1: what the meter follows.
    static double Programme(int nChannel, double dSeconds);

private:
    int m_nChannel;
    std::optional<zplat::TimePoint> m_last;
    double m_dLevel = 0.0;
    double m_dPeak = 0.0;
    double m_dPeakAge = 0.0;  // seconds since the peak was last raised
};
