/*
 * Collects counts and timings of reads per group, and counts of writes. RecordRead finds or
 * creates the group's entry, books the outcome and duration, then measures the interval from the
 * previous start. Failed reads count in the times and intervals as good ones do.
 */
#include "host/CZARN_DemoReadStatistics.h"

#include <algorithm>

std::optional<zplat::ClockDuration> ZARN_DemoGroupStatistics::AchievedPeriod() const {
    // Without an interval there is no mean, and the division below would be by zero.
    if (nIntervals == 0) return std::nullopt;
    return intervalTotal / nIntervals;
}

CZARN_DemoReadStatistics::CZARN_DemoReadStatistics(std::vector<std::string> groupNames) {
    for (std::string& strName : groupNames) {
        // A repeated name is skipped, so the first occurrence fixes the entry's place.
        if (Find(strName) == nullptr) Entry(strName);
    }
}

const ZARN_DemoGroupStatistics* CZARN_DemoReadStatistics::Find(std::string_view strGroup) const {
    const auto it =
        std::find_if(m_groups.begin(), m_groups.end(),
                     [strGroup](const ZARN_DemoGroupStatistics& g) { return g.strName == strGroup; });
    // The pointer leads into m_groups and may dangle once a read of an unknown group adds an
    // entry.
    return it != m_groups.end() ? &*it : nullptr;
}

ZARN_DemoGroupStatistics& CZARN_DemoReadStatistics::Entry(std::string_view strGroup) {
    // Find gives a const pointer; its offset in the vector leads to the same entry in modifiable
    // form.
    if (const ZARN_DemoGroupStatistics* pFound = Find(strGroup))
        return m_groups[static_cast<std::size_t>(pFound - m_groups.data())];
    ZARN_DemoGroupStatistics& group = m_groups.emplace_back();
    group.strName = strGroup;
    return group;
}

void CZARN_DemoReadStatistics::RecordRead(std::string_view strGroup, zplat::TimePoint start,
                                          zplat::ClockDuration took, EZARN_DemoReadOutcome eOutcome) {
    ZARN_DemoGroupStatistics& group = Entry(strGroup);
    ++group.nReads;
    switch (eOutcome) {
        case EZARN_DemoReadOutcome::Good:
            ++group.nGood;
            group.lastGood = start + took;
            break;
        case EZARN_DemoReadOutcome::NotResponding:
            ++group.nNotResponding;
            break;
        case EZARN_DemoReadOutcome::NoBlock:
            ++group.nNoBlock;
            break;
        case EZARN_DemoReadOutcome::ShortBlock:
            ++group.nShortBlock;
            break;
    }
    group.lastTime = took;
    group.totalTime += took;
    group.maxTime = std::max(group.maxTime, took);
    // Reads starting at 0, 50 and 130 ms give intervals of 50 and 80: the mean is 65 and one is
    // late. An interval of exactly 75 is not late.
    if (group.intervalFrom) {
        const zplat::ClockDuration interval = start - *group.intervalFrom;
        ++group.nIntervals;
        group.intervalTotal += interval;
        if (interval > kLateAbove) ++group.nLateIntervals;
    }
    group.lastRead = start;
    group.intervalFrom = start;
}

void CZARN_DemoReadStatistics::RestartIntervals() {
    // Counts and totals stay; with no start to measure from, the next read adds no interval.
    for (ZARN_DemoGroupStatistics& group : m_groups) group.intervalFrom.reset();
}

void CZARN_DemoReadStatistics::RecordWrite(bool bTaken) {
    ++m_nWrites;
    if (!bTaken) ++m_nLostWrites;
}
