// The read statistics as a table's cells: per group, what the communication layer saw of the
// control's reads (how many, failures by kind, how long "GetData" took, the achieved period
// against the 50 ms the control aims at and the late ticks for "VUMeters", the group it polls, the
// time since the last good read). Each front end lays the cells out its own way.
#pragma once

#include <array>
#include <string>

#include "host/CZARN_DemoReadStatistics.h"

inline constexpr std::size_t kZARN_DemoStatisticsColumns = 12;
using ZARN_DemoStatisticsRow = std::array<std::string, kZARN_DemoStatisticsColumns>;

// "group", "reads", "good", "no-answer", "no-block", "short", "last ms", "avg ms", "max ms",
// "period ms", "late", "since good".
const ZARN_DemoStatisticsRow& ZARN_DemoStatisticsHeadings();
// A group's cells at the time now: "VUMeters", "147", ..., "50.0/50", "0", "0.00 s"; "-" where
// there is nothing yet, "(none)" for reads of an area no group names.
ZARN_DemoStatisticsRow ZARN_DemoStatisticsCellsOf(const ZARN_DemoGroupStatistics& group,
                                                  zplat::TimePoint now);
// Whether a group's last read failed (a front end shows it as an alarm).
bool ZARN_DemoGroupIsFailing(const ZARN_DemoGroupStatistics& group);
// Whether a group takes a row: groups read by no one (an area the description does not name)
// take none until read.
bool ZARN_DemoGroupIsShown(const ZARN_DemoGroupStatistics& group);
// "writes (\"SetData\") 3, lost while not answering 1".
std::string ZARN_DemoWritesText(long nWrites, long nLostWrites);
