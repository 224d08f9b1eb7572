// The fault soak: the control with its common tools and a simulated processor, for 10 000
// simulated seconds on the manual clock, while the processor flips on a seeded schedule between
// good answers, error 54 answered by the user in the question's loop, error 54 with no boxes,
// no block, short blocks and slow answers, and the host calls in between: values written and
// read, link messages, suspending and resuming, reloads, and the description loaded again, now
// and then with other groups.
//
// After every step the soak checks, against an independent model of the timer rules and a
// shadow of every value: every event the control caused (timers, reads with their times and
// groups, writes, what the linked controls were shown, the questions), every value and value
// size byte for byte, the polling texts of the error log, the clock, and that the registry lock
// is free. Every 10 simulated seconds it looks at memory. At the end it prints its figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "tests/reliability/FaultSoakFixture.h"
#include "tests/reliability/HeapGrowthWatch.h"

namespace zarn::test {
namespace {

TEST_F(FaultSoak, ValuesLockTimersAndMemoryStayRightThroughFaultsAndHostCalls) {
    const auto wallStart = std::chrono::steady_clock::now();
    const long long llEndMs = SoakSeconds() * 1000;

    SetNoMsgBox(false);
    Load(MixerDescription(), false);
    CheckStep();
    ASSERT_FALSE(HasFatalFailure());
    Link("INPUT1_METER", meter);
    Link("INPUT2_METER", meter);
    Link("SLOT2_BYPASS", meter);
    Link("MASTER_LEVEL", panel);
    Link("PRESET_NAME", panel);
    Link("SLOT1_PLUGIN", meter);
    Link("SLOT1_PLUGIN", panel);

    std::size_t nSegment = 0;
    while (SoakNowMs() < llEndMs) {
        if (const std::size_t nNow = schedule.SegmentIndexAt(SoakNowMs()); nNow != nSegment) {
            nSegment = nNow;
            EnterSegment(schedule.Segments()[nSegment]);
        } else if (!TakeTimedAction()) {
            Step();
        }
        CheckStep();
        if (HasFailure()) break;
        if (memory.Due(SoakNowMs())) CheckMemory();
    }
    ASSERT_FALSE(HasFailure());
    CheckMemory();
    EXPECT_EQ(readsPerSegment, model.ReadsPerSegment());

    const double dWallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const TimerRulesModel::Figures& f = model.Counts();
    RecordProperty("simulated_seconds", std::to_string(SoakNowMs() / 1000));
    RecordProperty("reads", std::to_string(f.nReads));
    RecordProperty("good_polling_reads", std::to_string(f.nGoodPolls));
    RecordProperty("checks", std::to_string(nChecks));
    RecordProperty("wall_seconds", std::to_string(dWallSeconds));
    std::printf("fault soak (%s heap count): %lld simulated s, %zu segments, %lld host steps, %.2f s wall\n",
                HeapCountName(HeapCount()), SoakNowMs() / 1000, schedule.Segments().size(), nSteps,
                dWallSeconds);
    std::printf(
        "  %lld reads: %lld good polling reads (%lld of PlugIns), %lld questions, %lld silent retries, %lld "
        "without block, %lld refused short; %lld loads, %lld reloads\n",
        f.nReads, f.nGoodPolls, f.nPlugInsReads, f.nQuestions, f.nSilentRetries, f.nNoBlocks, f.nRefusedShort,
        f.nLoads, f.nReloads);
    std::printf(
        "  %lld polling passes inside a question (%lld asking again), %lld late ticks, %lld ticks skipped\n",
        f.nNestedPasses, f.nNestedQuestions, f.nLateTicks, f.nSkippedTicks);
    // Reads per kind of segment: the control's, equal to the model's segment by segment.
    for (int nKind = 0; nKind <= static_cast<int>(ESoakSegment::Mixed); ++nKind) {
        long long llMs = 0;
        long long llReads = 0;
        for (std::size_t i = 0; i < schedule.Segments().size(); ++i) {
            const SoakSegment& segment = schedule.Segments()[i];
            if (static_cast<int>(segment.eKind) != nKind) continue;
            llMs += std::min(segment.llEndMs, SoakNowMs()) - std::min(segment.llStartMs, SoakNowMs());
            llReads += readsPerSegment[i];
        }
        std::printf("  %-20s %6lld s %7lld reads\n", SoakSegmentName(static_cast<ESoakSegment>(nKind)),
                    llMs / 1000, llReads);
    }
    std::printf("  %lld checks: %lld values compared, %lld memory looks\n", nChecks, nValuesCompared,
                memory.Looks());
    std::printf("  after the first minute: live heap %+lld B, %s %lld B; resident %s\n", memory.LiveGrowth(),
                memory.CountsLoads() ? "kept by loads" : "allowed for replaced groups", memory.KeptByLoads(),
                memory.ResidentGrowthText().c_str());
}

}  // namespace
}  // namespace zarn::test
