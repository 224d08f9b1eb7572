// What the terminal's main screen shows in one frame, gathered from the host: the linked controls'
// values, the per-group statistics, the processor's state and the front end's own. The panels
// draw from it alone, so they need neither a host nor a terminal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/CZARN_DemoReadStatistics.h"
#include "host/ZARN_DemoFault.h"
#include "platform/core/WinTypes.h"
#include "platform/loop/Clock.h"

// A linked control's variable and the values it was last shown (empty before the first).
struct ZARN_TerminalVariable {
    std::string strName;
    std::vector<LONG> values;
};

// One value of a variable: the one the keys change.
struct ZARN_TerminalPick {
    std::size_t nVariable = 0;  // in the group's list
    int nPosition = 0;
    bool operator==(const ZARN_TerminalPick&) const = default;
};

struct ZARN_TerminalScreenState {
    std::vector<ZARN_TerminalVariable> meters;  // "VUMeters": level, then peak
    std::vector<ZARN_TerminalVariable> preset;
    std::vector<ZARN_TerminalVariable> settings;
    std::vector<ZARN_TerminalVariable> plugIns;
    std::optional<ZARN_TerminalPick> presetPick;

    std::vector<ZARN_DemoGroupStatistics> groups;
    long nWrites = 0;
    long nLostWrites = 0;
    zplat::TimePoint now{};          // on the loop's clock
    zplat::ClockDuration elapsed{};  // since the host started

    EZARN_DemoFault eFault = EZARN_DemoFault::None;
    int nSlowMs = 0;
    bool bReading = true;  // polling is not suspended by the user
    bool bDebug = false;
    std::string strStatus;  // what the last key did
};
