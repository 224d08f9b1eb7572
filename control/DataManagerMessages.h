// The registered window messages of the data manager. Each is registered by its exact text when
// the module is loaded, so every control of the process and every host agree on the numbers.
#pragma once

#include "platform/core/WinTypes.h"

extern UINT UM_UPDATEDATA;           // host control -> control: show the variable's values
extern UINT UM_UPDATEDATASEND2HARD;  // the same, and send them on to the processor
extern UINT UM_INITCONTROL;          // initialise a host control from its variable
extern UINT UM_RELOAD_PRESET;        // read the "Preset" group now
extern UINT UM_RELOAD_SETTINGS;      // read the "Settings" group now
extern UINT UM_ADDNEWDESCRIPTION;    // viewer -> control: a finished description for a variable
// Registered for the host's tools; the control neither sends nor handles them.
extern UINT UM_RE_EXEC;
extern UINT UM_TOOLTIP;
extern UINT UM_ISTOOLTIP;
extern UINT UM_CLICK;
extern UINT UM_CLOSEDIALOG;
