// The statistics panel: a line per group of what the communication layer saw of the control's
// reads (how many, failures by kind, how long "GetData" took, the achieved period against the
// 50 ms the control aims at and late ticks for "VUMeters", the group it polls, the time since the
// last good read), and the writes.
#pragma once

#include <string>
#include <vector>

#include "host/terminal/CZARN_TerminalCanvas.h"
#include "host/terminal/ZARN_TerminalScreenState.h"

// The table's heading and a group's line, in the same columns.
std::string ZARN_TerminalStatisticsHeading();
std::string ZARN_TerminalStatisticsLine(const ZARN_DemoGroupStatistics& group, zplat::TimePoint now);

// Inside the framed rectangle: the heading, the groups, then the writes.
void ZARN_DrawStatisticsPanel(CZARN_TerminalCanvas& canvas, int nRow, int nColumn, int nRows, int nColumns,
                              const ZARN_TerminalScreenState& state);
// The rows the panel takes for that many groups.
int ZARN_StatisticsPanelRows(std::size_t nGroups);
