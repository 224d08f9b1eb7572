// Deterministic numbers for the soak: a splitmix64 stream, and pure draws keyed by a seed and a
// few numbers, so that the simulated processor and the model of the timer rules draw the same
// answer for the same call without sharing any state.
#pragma once

#include <cstdint>

namespace zarn::test {

inline std::uint64_t SoakMix(std::uint64_t nValue) {
    nValue += 0x9E3779B97F4A7C15ull;
    nValue = (nValue ^ (nValue >> 30)) * 0xBF58476D1CE4E5B9ull;
    nValue = (nValue ^ (nValue >> 27)) * 0x94D049BB133111EBull;
    return nValue ^ (nValue >> 31);
}

// A stream of draws; the same seed gives the same stream with any compiler and library.
class SoakRandom {
public:
    explicit SoakRandom(std::uint64_t nSeed) : m_nState(nSeed) {}
    // Keyed: the stream of (seed, a, b), independent of every other key.
    SoakRandom(std::uint64_t nSeed, std::uint64_t nA, std::uint64_t nB = 0)
        : m_nState(SoakMix(SoakMix(nSeed ^ SoakMix(nA)) ^ nB)) {}

    std::uint64_t Next() {
        m_nState += 0x9E3779B97F4A7C15ull;
        return SoakMix(m_nState);
    }
    // 0 .. n-1; 0 when n is 0.
    std::uint64_t Below(std::uint64_t n) { return n == 0 ? 0 : Next() % n; }
    // lo .. hi, both included.
    long long Between(long long lo, long long hi) {
        return lo + static_cast<long long>(Below(static_cast<std::uint64_t>(hi - lo) + 1));
    }
    // True with the chance given in percent.
    bool Percent(int nPercent) { return Below(100) < static_cast<std::uint64_t>(nPercent); }

private:
    std::uint64_t m_nState;
};

}  // namespace zarn::test
