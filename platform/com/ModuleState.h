// Module states: what the framework knows of one module (a control module, or the program): its
// instance and resource handles and its application object. Each module has its own, and a
// thread's calls into a module make the module's state current with AFX_MANAGE_STATE.
#pragma once

#include "platform/core/WinTypes.h"

class COleControlModule;
class COleObjectFactory;

struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;   // where the module's resources are found
    COleControlModule* m_pCurrentWinApp = nullptr;  // the module object, once constructed
    // True from a successful InitInstance of the module object until its ExitInstance.
    bool m_bStarted = false;
    // The module's class factories, the one constructed last first (COleObjectFactory.h). They
    // join and leave it only while the module loads and unloads.
    COleObjectFactory* m_pFactoryFirst = nullptr;
    // The objects its factories made that are still alive, plus its server locks
    // (ModuleLocks.h): the module cannot be unloaded while it is above 0. Changed atomically.
    LONG m_nObjectCount = 0;
};

// Seen only inside the module that defines it: every module and program has its own.
#define ZARN_MODULE_LOCAL __attribute__((visibility("hidden")))

// This module's own state, made on first use with the handle of the module that holds the code.
// Every module and program that uses module states links the static library zarn_module_state,
// which defines it hidden in each of them, so each module's calls reach its own state.
ZARN_MODULE_LOCAL AFX_MODULE_STATE* AfxGetStaticModuleState();

// The state of the innermost AFX_MANAGE_STATE on the calling thread; the program's own state when
// none is in force. The platform asks this one whenever it acts for "the current module".
AFX_MODULE_STATE* AfxGetModuleState();

// Makes a module's state current on this thread for the object's lifetime; the one before it is
// current again afterwards, so entries into modules nest.
class AFX_MAINTAIN_STATE {
public:
    explicit AFX_MAINTAIN_STATE(AFX_MODULE_STATE* pNewState);
    ~AFX_MAINTAIN_STATE();
    AFX_MAINTAIN_STATE(const AFX_MAINTAIN_STATE&) = delete;
    AFX_MAINTAIN_STATE& operator=(const AFX_MAINTAIN_STATE&) = delete;

private:
    AFX_MODULE_STATE* m_pPrevious;
};

// At the top of every function through which a host enters a module. Each use has a name of its
// own (by its line), so that scopes may nest in one function.
#define ZARN_MANAGE_STATE_JOIN(a, b) a##b
#define ZARN_MANAGE_STATE_NAME(line) ZARN_MANAGE_STATE_JOIN(zarnManagedState, line)
#define AFX_MANAGE_STATE(pModuleState) AFX_MAINTAIN_STATE ZARN_MANAGE_STATE_NAME(__LINE__)(pModuleState)

// The handles and the module object of the module whose code calls, whatever state is current:
// inline and local to each module, they read that module's own state.
ZARN_MODULE_LOCAL inline HINSTANCE AfxGetInstanceHandle() {
    return AfxGetStaticModuleState()->m_hCurrentInstanceHandle;
}
ZARN_MODULE_LOCAL inline HINSTANCE AfxGetResourceHandle() {
    return AfxGetStaticModuleState()->m_hCurrentResourceHandle;
}
ZARN_MODULE_LOCAL inline COleControlModule* AfxGetApp() {
    return AfxGetStaticModuleState()->m_pCurrentWinApp;
}

namespace zplat {

// A state for the module that holds pAddressInModule: both handles are that module's. All null
// when no module holds it.
AFX_MODULE_STATE MakeModuleState(const void* pAddressInModule);

}  // namespace zplat
