/*
 * Formats one group's read statistics into a row of texts and decides whether the group is shown
 * and whether it counts as failing. The caller passes in the current time, so rows made with the
 * same value can be compared.
 */
#include "host/ZARN_DemoStatisticsCells.h"

#include <chrono>

#include "host/ZARN_DemoNumberText.h"

namespace {

constexpr const char* kPolledGroup = "VUMeters";

}  // namespace

const ZARN_DemoStatisticsRow& ZARN_DemoStatisticsHeadings() {
    static const ZARN_DemoStatisticsRow kHeadings = {"group",    "reads",     "good",    "no-answer",
                                                     "no-block", "short",     "last ms", "avg ms",
                                                     "max ms",   "period ms", "late",    "since good"};
    return kHeadings;
}

// The cells must stay in the order of the headings, because the two arrays are matched by position
// only. Without reads, the times show "-" while the counters show 0.
ZARN_DemoStatisticsRow ZARN_DemoStatisticsCellsOf(const ZARN_DemoGroupStatistics& group,
                                                  zplat::TimePoint now) {
    const bool bRead = group.nReads > 0;
    const std::string average =
        bRead ? ZARN_DemoFixed(ZARN_DemoMilliseconds(group.totalTime) / static_cast<double>(group.nReads), 3)
              : "-";
    // Only "VUMeters" is polled at the 50 ms the control aims at; the others' period is only shown.
    const bool bPolled = group.strName == kPolledGroup;
    const std::optional<zplat::ClockDuration> period = group.AchievedPeriod();
    std::string achieved = period ? ZARN_DemoFixed(ZARN_DemoMilliseconds(*period), 1) : "-";
    // The target is added only to the polled group's cell: a period of 50.0 becomes "50.0/50",
    // while another group keeps the bare number.
    if (period && bPolled) achieved += "/" + std::to_string(CZARN_DemoReadStatistics::kTargetPeriod.count());
    return {group.strName.empty() ? "(none)" : group.strName,
            std::to_string(group.nReads),
            std::to_string(group.nGood),
            std::to_string(group.nNotResponding),
            std::to_string(group.nNoBlock),
            std::to_string(group.nShortBlock),
            bRead ? ZARN_DemoFixed(ZARN_DemoMilliseconds(group.lastTime), 3) : "-",
            average,
            bRead ? ZARN_DemoFixed(ZARN_DemoMilliseconds(group.maxTime), 3) : "-",
            achieved,
            bPolled ? std::to_string(group.nLateIntervals) : "-",
            group.lastGood
                ? ZARN_DemoFixed(std::chrono::duration<double>(now - *group.lastGood).count(), 2) + " s"
                : "none"};
}

// Earlier failures alone are no alarm; the last read must be later than the last good one. A good
// read at 2.00 s and a failed one at 2.05 s give true, and equal times give false. A group with
// failures and no good read at all is failing.
bool ZARN_DemoGroupIsFailing(const ZARN_DemoGroupStatistics& group) {
    return group.Failures() > 0 && (!group.lastGood || (group.lastRead && *group.lastRead > *group.lastGood));
}

bool ZARN_DemoGroupIsShown(const ZARN_DemoGroupStatistics& group) {
    return !group.strName.empty() || group.nReads > 0;
}

std::string ZARN_DemoWritesText(long nWrites, long nLostWrites) {
    return "writes (\"SetData\") " + std::to_string(nWrites) + ", lost while not answering " +
           std::to_string(nLostWrites);
}
