// What a front end's main screen shows at one moment, gathered from the host (CZARN_DemoCommands):
// the linked controls' values, the per-group statistics, the processor's state and the front
// end's own. A front end's panels draw from it alone, so they need neither a host nor a display.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/CZARN_DemoReadStatistics.h"
#include "host/ZARN_DemoFault.h"
#include "platform/core/WinTypes.h"
#include "platform/loop/Clock.h"

// A linked control's variable and the values it was last shown (empty before the first).
struct ZARN_DemoLinkedValues {
    std::string strName;
    std::vector<LONG> values;
};

// One value of a "Preset" variable: the one the commands change.
struct ZARN_DemoPick {
    std::size_t nVariable = 0;  // in the group's list
    int nPosition = 0;
    bool operator==(const ZARN_DemoPick&) const = default;
};

struct ZARN_DemoScreenState {
    std::vector<ZARN_DemoLinkedValues> meters;  // "VUMeters": level, then peak
    std::vector<ZARN_DemoLinkedValues> preset;
    std::vector<ZARN_DemoLinkedValues> settings;
    std::vector<ZARN_DemoLinkedValues> plugIns;
    std::optional<ZARN_DemoPick> presetPick;

    std::vector<ZARN_DemoGroupStatistics> groups;
    long nWrites = 0;
    long nLostWrites = 0;
    zplat::TimePoint now{};          // on the loop's clock
    zplat::ClockDuration elapsed{};  // since the host started

    EZARN_DemoFault eFault = EZARN_DemoFault::None;
    int nSlowMs = 0;
    bool bReading = true;  // polling is not suspended by the user
    bool bDebug = false;
    std::string strStatus;  // what the last command did
};

// "1:07.8": minutes, seconds and tenths.
std::string ZARN_DemoElapsedText(zplat::ClockDuration elapsed);
// "reading: on   fault: slow (200 ms)   1:07.8", "DEBUG   " before it in debug mode.
std::string ZARN_DemoRunText(const ZARN_DemoScreenState& state);
// Whether that text is an alarm: reading suspended, or a fault on.
bool ZARN_DemoRunIsAlarm(const ZARN_DemoScreenState& state);
