#include "control/DataManagerMessages.h"

#include "platform/loop/RegisteredMessages.h"

// Static initialisers of the module: they run once when the module is loaded, before any
// control exists, and not again for each control.
UINT UM_UPDATEDATA = RegisterWindowMessageA("UM_UPDATEDATA");
UINT UM_UPDATEDATASEND2HARD = RegisterWindowMessageA("UM_UPDATEDATASEND2HARD");
UINT UM_INITCONTROL = RegisterWindowMessageA("UM_INITCONTROL");
UINT UM_RELOAD_PRESET = RegisterWindowMessageA("UM_RELOAD_PRESET");
UINT UM_RELOAD_SETTINGS = RegisterWindowMessageA("UM_RELOAD_SETTINGS");
UINT UM_ADDNEWDESCRIPTION = RegisterWindowMessageA("UM_ADDNEWDESCRIPTION");
UINT UM_RE_EXEC = RegisterWindowMessageA("UM_RE_EXEC");
UINT UM_TOOLTIP = RegisterWindowMessageA("UM_TOOLTIP");
UINT UM_ISTOOLTIP = RegisterWindowMessageA("UM_ISTOOLTIP");
UINT UM_CLICK = RegisterWindowMessageA("UM_CLICK");
UINT UM_CLOSEDIALOG = RegisterWindowMessageA("UM_CLOSEDIALOG");
