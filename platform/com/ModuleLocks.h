// Module locks: a module counts the objects its class factories made that are still alive and
// the server locks hosts hold on it; while the count is above 0 the module must stay loaded
// (DllCanUnloadNow says S_FALSE). Each module counts in its own state.
#pragma once

#include <memory>

#include "platform/com/ModuleState.h"

// One lock more, or one less, on the module whose state is current (AFX_MANAGE_STATE). An unlock
// without a lock changes nothing.
void AfxOleLockApp();
void AfxOleUnlockApp();
// True when the current module holds no lock: no object of its factories lives, no server lock.
BOOL AfxOleCanExitApp();

namespace zplat {

// The same for a given module's state, for code that acts for the module of an object whatever
// state is current (a factory, an object's end). Null changes nothing.
void LockModule(AFX_MODULE_STATE* pModuleState);
void UnlockModule(AFX_MODULE_STATE* pModuleState);
LONG ModuleLockCount(const AFX_MODULE_STATE* pModuleState);
// A lock on the module for as long as the holder or a copy of it lives, for an object that points
// into the module's memory (a type library served from its static model). Its release is the
// platform's code, never the module's. Empty for null.
std::shared_ptr<const void> HoldModule(AFX_MODULE_STATE* pModuleState);

}  // namespace zplat
