// The keys of the main screen and what each does, in one table: the front end looks a key up
// there and the help lines are written from it, so they always agree.
#pragma once

#include <optional>
#include <string>

#include "host/terminal/ZARN_TerminalKey.h"

enum class EZARN_TerminalCommand {
    Quit,
    PickPrevious,  // the preset value before the picked one
    PickNext,
    Decrease,  // the picked preset value, by 1, sent to the processor
    Increase,
    DecreaseMore,  // by 10
    IncreaseMore,
    ReloadPreset,
    ReloadSettings,
    SuspendResume,
    FaultNotResponding,  // each switches its fault on, or off when it is on
    FaultNoBlock,
    FaultShortBlock,
    FaultSlow,
    NoFault,
    // Debug mode, on the variable viewer.
    ViewerForward,  // the viewer over the screen, taking the keys; back to the main screen
    ViewerNextGroup,
    ViewerPreviousGroup,
    ViewerNextFormat,
    ViewerRowDown,
    ViewerRowUp,
    ViewerRightClick,
};

// The command of a key on the main screen; the viewer's only in debug mode.
std::optional<EZARN_TerminalCommand> ZARN_TerminalCommandOf(const ZARN_TerminalKey& key, bool bDebug);
// The fault keys act on the simulated processor, not on the control: they work under a message
// box too (the processor question is answered more usefully once the fault is off).
bool ZARN_TerminalIsFaultCommand(EZARN_TerminalCommand eCommand);
// The viewer's commands (debug mode): they act on the viewer, also while it is over the screen.
bool ZARN_TerminalIsViewerCommand(EZARN_TerminalCommand eCommand);
// "q quit  Up/Down pick  ...": the main screen's keys; the viewer's on a line of their own.
std::string ZARN_TerminalHelpLine();
std::string ZARN_TerminalViewerHelpLine();
