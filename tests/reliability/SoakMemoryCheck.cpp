#include "tests/reliability/SoakMemoryCheck.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/reliability/HeapGrowthWatch.h"

namespace zarn::test {
namespace {

// The baseline comes once the first simulated minute has run every path and loaded every
// description (so the registry holds every name it will ever hold, and the processor's memory
// every location). From then on the control keeps one thing more by design: each group that a
// later load replaces in its slot stays until the control is destroyed (a host may still hold it
// from GetGroup). So
// - the live heap may grow beyond what the loads kept by 128 KiB at most: that covers the soak's
//   own records reaching a new largest step and the allocator's bookkeeping (the live count
//   moves by a few KiB from look to look); a leak of one small block per read (some 100 000
//   reads), per question or per message passes it many times over;
// - what the loads kept must be what replaced groups hold: one group of these descriptions
//   takes about 1.4 KiB (the object, its name, one page of 64 positions, its member layout),
//   bounded by 2 KiB each, plus one step of the pool the pages come from (a 2 MiB chunk once
//   the pool holds 32 blocks of 64 KiB);
// - the resident size may grow beyond what the loads kept by 2 MiB: it moves by whole pages and
//   the allocator keeps freed memory, but it sees growth that the live count does not (memory
//   mapped outside the allocator). It is not looked at under the sanitizer or valgrind.
// Under valgrind loads are not measured one by one: the live heap may grow by the bound for the
// replaced groups and the 128 KiB.
constexpr long long kBaselineMs = 60'000;
constexpr long long kLookEveryMs = 10'000;
constexpr long long kLookEveryMsUnderValgrind = 500'000;
constexpr long long kBytesPerReplacedGroup = 2 * 1024;
constexpr long long kPoolStep = (2 * 1024 + 64) * 1024;
constexpr long long kLiveSlack = 128 * 1024;
constexpr long long kResidentSlack = 2 * 1024 * 1024;

long long Live() {
    return static_cast<long long>(LiveHeapBytes());
}

}  // namespace

SoakMemoryCheck::SoakMemoryCheck() : m_bCountLoads(HeapCount() != EHeapCount::Valgrind) {}

void SoakMemoryCheck::MeasureLoad(const std::function<void()>& load) {
    if (!m_bCountLoads) {
        load();
        return;
    }
    const long long llBefore = Live();
    load();
    m_llLoadsKept += Live() - llBefore;
}

void SoakMemoryCheck::Look(long long llNowMs, long long llReplacedGroups) {
    m_llNextLookMs =
        llNowMs + (HeapCount() == EHeapCount::Valgrind ? kLookEveryMsUnderValgrind : kLookEveryMs);
    const long long llLive = Live();
    const std::optional<std::size_t> nResident = ResidentBytes();
    if (!m_bBaseline) {
        if (llNowMs < kBaselineMs) return;
        m_bBaseline = true;
        m_llLiveBase = llLive;
        if (nResident) m_llResidentBase = static_cast<long long>(*nResident);
        m_llReplacedBase = llReplacedGroups;
        m_llLoadsKeptBase = m_llLoadsKept;
        return;
    }
    ++m_nLooks;
    const long long llGroupBound = (llReplacedGroups - m_llReplacedBase) * kBytesPerReplacedGroup + kPoolStep;
    m_llKeptByLoads = m_bCountLoads ? m_llLoadsKept - m_llLoadsKeptBase : llGroupBound;
    m_llLiveGrowth = llLive - m_llLiveBase;
    EXPECT_LE(m_llLiveGrowth - m_llKeptByLoads, kLiveSlack)
        << "the live heap grew by " << m_llLiveGrowth << " B at " << llNowMs << " ms; loads kept "
        << m_llKeptByLoads << " B";
    EXPECT_LE(m_llKeptByLoads, llGroupBound) << "loads kept " << m_llKeptByLoads << " B for "
                                             << llReplacedGroups - m_llReplacedBase << " replaced groups";
    if (nResident && m_llResidentBase) {
        m_llResidentGrowth = static_cast<long long>(*nResident) - *m_llResidentBase;
        EXPECT_LE(m_llResidentGrowth - std::max(m_llKeptByLoads, 0LL), kResidentSlack)
            << "the resident size grew by " << m_llResidentGrowth << " B at " << llNowMs << " ms";
    }
}

std::string SoakMemoryCheck::ResidentGrowthText() const {
    if (!m_llResidentBase) return "not looked at";
    return (m_llResidentGrowth >= 0 ? "+" : "") + std::to_string(m_llResidentGrowth) + " B";
}

}  // namespace zarn::test
