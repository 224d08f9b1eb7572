// The soak's look at memory: a baseline once the first simulated minute is over, then, at every
// look, the growth of the live heap and of the resident size against what the control keeps by
// design. Every description load is measured on its own, since the groups a load replaces stay
// with the control until it is destroyed.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zarn::test {

class SoakMemoryCheck {
public:
    SoakMemoryCheck();

    // Runs a description load and counts what it kept (not under valgrind, where every look at
    // the heap is a leak search).
    void MeasureLoad(const std::function<void()>& load);
    // Whether a look is due at this time: every 10 simulated seconds (500 under valgrind).
    bool Due(long long llNowMs) const { return llNowMs >= m_llNextLookMs; }
    // Takes the baseline, or checks the growth since it (gtest failures); nReplacedGroups is how
    // many groups the control keeps for loads that replaced them.
    void Look(long long llNowMs, long long llReplacedGroups);

    long long Looks() const { return m_nLooks; }
    long long LiveGrowth() const { return m_llLiveGrowth; }
    // What loads kept since the baseline, or under valgrind the bound allowed for them.
    long long KeptByLoads() const { return m_llKeptByLoads; }
    bool CountsLoads() const { return m_bCountLoads; }
    std::string ResidentGrowthText() const;

private:
    const bool m_bCountLoads;
    long long m_llNextLookMs = 0;
    long long m_llLoadsKept = 0;  // by every load so far
    bool m_bBaseline = false;
    long long m_llLiveBase = 0;
    std::optional<long long> m_llResidentBase;
    long long m_llReplacedBase = 0;
    long long m_llLoadsKeptBase = 0;
    long long m_nLooks = 0;
    long long m_llLiveGrowth = 0;
    long long m_llKeptByLoads = 0;
    long long m_llResidentGrowth = 0;
};

}  // namespace zarn::test
