#include "host/CZARN_DemoLevelMeter.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr double kStepSeconds = 0.005;   // the ballistics are worked out in steps of this size
constexpr double kCatchUpSeconds = 2.0;  // after a longer gap only the last 2 s are worked out
constexpr double kBeatSeconds = 0.5;     // 120 beats a minute
constexpr double kPhraseSeconds = 16.0;
constexpr double kTwoPi = 6.283185307179586;

double Seconds(zplat::TimePoint t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

BYTE FullScale(double dValue) {
    return static_cast<BYTE>(std::lround(std::clamp(dValue, 0.0, 1.0) * 255.0));
}

}  // namespace

CZARN_DemoLevelMeter::CZARN_DemoLevelMeter(int nChannel) : m_nChannel(nChannel) {}

double CZARN_DemoLevelMeter::Programme(int nChannel, double dSeconds) {
    const double c = static_cast<double>(nChannel);
    const double t = dSeconds + 0.37 * c;  // the channels do not move in step
    // Each channel plays an instrument of its own: a kick on every beat, a snare on the off-beat,
    // a bass held with accents, a pad that only swells.
    double dEnvelope = 0.0;
    switch (nChannel % 4) {
        case 0:
            dEnvelope = std::exp(-std::fmod(t, kBeatSeconds) / 0.12);
            break;
        case 1:
            dEnvelope = std::exp(-std::fmod(t + kBeatSeconds, 2 * kBeatSeconds) / 0.18);
            break;
        case 2:
            dEnvelope = 0.55 + 0.45 * std::exp(-std::fmod(t, kBeatSeconds) / 0.35);
            break;
        default:
            dEnvelope = 0.75;
            break;
    }
    // Phrases swell and fade slowly, and every phrase ends in a short break.
    const double dSwell = 0.5 + 0.5 * std::sin(kTwoPi * t / (8.0 + 1.7 * c) + 0.9 * c);
    const double dBreak = std::fmod(t + 3.0 * c, kPhraseSeconds) > kPhraseSeconds - 1.5 ? 0.05 : 1.0;
    const double dGain = 0.6 + 0.35 * static_cast<double>((nChannel * 37) % 10) / 10.0;
    return std::clamp(dGain * dEnvelope * (0.45 + 0.55 * dSwell) * dBreak, 0.0, 1.0);
}

void CZARN_DemoLevelMeter::Update(zplat::TimePoint t) {
    if (!m_last) {
        m_last = t;
        return;
    }
    if (t <= *m_last) return;
    double dGap = std::chrono::duration<double>(t - *m_last).count();
    double dAt = Seconds(t) - std::min(dGap, kCatchUpSeconds);
    dGap = std::min(dGap, kCatchUpSeconds);
    m_last = t;

    while (dGap > 0.0) {
        const double dStep = std::min(kStepSeconds, dGap);
        dAt += dStep;
        dGap -= dStep;
        const double dSource = Programme(m_nChannel, dAt);
        const double dTimeConstant = dSource > m_dLevel ? kAttackSeconds : kReleaseSeconds;
        m_dLevel += (dSource - m_dLevel) * (1.0 - std::exp(-dStep / dTimeConstant));

        m_dPeakAge += dStep;
        if (m_dLevel >= m_dPeak) {
            m_dPeak = m_dLevel;
            m_dPeakAge = 0.0;
        } else if (m_dPeakAge > kPeakHoldSeconds) {
            m_dPeak = std::max(m_dLevel, m_dPeak - kPeakFallPerSecond * dStep);
        }
    }
}

BYTE CZARN_DemoLevelMeter::Level() const {
    return FullScale(m_dLevel);
}

BYTE CZARN_DemoLevelMeter::Peak() const {
    return FullScale(m_dPeak);
}
