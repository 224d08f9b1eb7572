// CZARN_DemoReadStatistics: what the host's communication layer saw of the control's reads, group
// by group: how many, how each ended, how long "GetData" took, how regularly they came and how
// long ago the last good one was; and the writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loop/Clock.h"

enum class EZARN_DemoReadOutcome {
    Good,           // a block of every byte asked for
    NotResponding,  // error 54
    NoBlock,        // no block, error 0
    ShortBlock,     // fewer bytes than asked for
};

struct ZARN_DemoGroupStatistics {
    std::string strName;
    long nReads = 0;
    long nGood = 0;
    long nNotResponding = 0;
    long nNoBlock = 0;
    long nShortBlock = 0;
    // How long "GetData" took, on the loop's clock.
    zplat::ClockDuration lastTime{};
    zplat::ClockDuration totalTime{};
    zplat::ClockDuration maxTime{};
    std::optional<zplat::TimePoint> lastRead;      // when the latest read began
    std::optional<zplat::TimePoint> intervalFrom;  // the start of the read the next interval ends
    std::optional<zplat::TimePoint> lastGood;      // when the latest good read ended
    // Between the starts of successive reads.
    long nIntervals = 0;
    zplat::ClockDuration intervalTotal{};
    long nLateIntervals = 0;  // above CZARN_DemoReadStatistics::kLateAbove

    long Failures() const { return nNotResponding + nNoBlock + nShortBlock; }
    // The mean time between successive reads; nothing before the second read.
    std::optional<zplat::ClockDuration> AchievedPeriod() const;
};

class CZARN_DemoReadStatistics {
public:
    // The polling period the control aims at, and the interval above which a tick counts as late.
    static constexpr zplat::Duration kTargetPeriod{50};
    static constexpr zplat::Duration kLateAbove{75};

    // One entry per group name, in the order given; reads of other areas go to an entry named "".
    explicit CZARN_DemoReadStatistics(std::vector<std::string> groupNames);

    void RecordRead(std::string_view strGroup, zplat::TimePoint start, zplat::ClockDuration took,
                    EZARN_DemoReadOutcome eOutcome);
    void RecordWrite(bool bTaken);
    // The next read of each group starts the intervals afresh: the host calls it after the
    // description's first read, which is no polling tick.
    void RestartIntervals();

    const std::vector<ZARN_DemoGroupStatistics>& Groups() const { return m_groups; }
    // The entry of a group; null when it has none.
    const ZARN_DemoGroupStatistics* Find(std::string_view strGroup) const;
    long Writes() const { return m_nWrites; }
    long LostWrites() const { return m_nLostWrites; }

private:
    ZARN_DemoGroupStatistics& Entry(std::string_view strGroup);

    std::vector<ZARN_DemoGroupStatistics> m_groups;
    long m_nWrites = 0;
    long m_nLostWrites = 0;
};
