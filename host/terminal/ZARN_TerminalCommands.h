// The keys of the terminal's main screen: the demo's one table of commands and keys
// (host/ZARN_DemoCommandKeys.h), looked up with a terminal's key, and the viewer's help line.
#pragma once

#include <optional>
#include <string>

#include "host/ZARN_DemoCommandKeys.h"
#include "host/terminal/ZARN_TerminalKey.h"

using EZARN_TerminalCommand = EZARN_DemoCommand;

// The command of a key on the main screen; the viewer's only in debug mode.
std::optional<EZARN_TerminalCommand> ZARN_TerminalCommandOf(const ZARN_TerminalKey& key, bool bDebug);
// The fault keys work under a message box too (ZARN_DemoIsFaultCommand).
bool ZARN_TerminalIsFaultCommand(EZARN_TerminalCommand eCommand);
// The viewer's commands (debug mode): they act on the viewer, also while it is over the screen.
bool ZARN_TerminalIsViewerCommand(EZARN_TerminalCommand eCommand);
// "q quit  Up/Down pick  ...": the main screen's keys; the viewer's on a line of their own.
std::string ZARN_TerminalHelpLine();
std::string ZARN_TerminalViewerHelpLine();
