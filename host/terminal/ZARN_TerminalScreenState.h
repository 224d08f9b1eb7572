// What the terminal's main screen shows in one frame: the demo's screen state (shared with the
// other front ends, host/ZARN_DemoScreenState.h) under the terminal's names. The panels draw from
// it alone, so they need neither a host nor a terminal.
#pragma once

#include "host/ZARN_DemoScreenState.h"

using ZARN_TerminalVariable = ZARN_DemoLinkedValues;
using ZARN_TerminalPick = ZARN_DemoPick;
using ZARN_TerminalScreenState = ZARN_DemoScreenState;
