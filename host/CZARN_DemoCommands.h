// CZARN_DemoCommands: what a front end's main screen does and shows, the same for every front
// end: the commands of the main screen run on the host (a preset value picked, changed and sent,
// reloads, suspend and resume, the processor's faults), each giving the status line of what it
// did, and the state a main screen draws from, gathered from the host.
#pragma once

#include <string>

#include "host/CZARN_DemoHost.h"
#include "host/ZARN_DemoCommandKeys.h"
#include "host/ZARN_DemoScreenState.h"

class CZARN_DemoCommands {
public:
    // The status line before the first command.
    static constexpr const char* kStartStatus =
        "Started: the control polls \"VUMeters\" every 50 ms. Press 1 to make the processor stop answering.";

    // The host must outlive the commands and have started.
    explicit CZARN_DemoCommands(CZARN_DemoHost& host) : m_host(host) {}

    // Runs a command of the main screen and gives the status line of what it did. Leaving (Quit)
    // and the viewer's commands are the front end's: they give "" and do nothing.
    std::string Run(EZARN_DemoCommand eCommand);

    // The picked preset value moves by nStep through every value of every "Preset" variable.
    std::string MovePick(int nStep);
    // Picks that value; nothing when the preset has no such value.
    std::string Pick(ZARN_DemoPick pick);
    // The picked value changed by nDelta, or set to lValue, held within 0-255, and sent to the
    // processor: SetSingleValue, then UM_UPDATEDATASEND2HARD. The status says whether "SetData"
    // took it or it was lost.
    std::string ChangePreset(int nDelta);
    std::string SetPreset(LONG lValue);
    // Switches the fault on, or off when it is on (one fault at a time); None switches every
    // fault off.
    std::string SwitchFault(EZARN_DemoFault eFault);

    // Everything a main screen shows but the status line, which is the front end's.
    ZARN_DemoScreenState State() const;
    ZARN_DemoPick Picked() const { return m_pick; }
    bool IsReading() const { return m_bReading; }

    // What "GetData" gives now under that fault, and what the control does about it.
    static const char* FaultMeaning(EZARN_DemoFault eFault);

private:
    std::string SendPreset(LONG lValue);

    CZARN_DemoHost& m_host;
    ZARN_DemoPick m_pick;
    bool m_bReading = true;
};
