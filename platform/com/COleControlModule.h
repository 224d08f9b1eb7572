// COleControlModule: the module object of a control module, one global of the module. It becomes
// the application of its module's state when it is constructed; the module's load runs its
// InitInstance and the unload its ExitInstance (ModuleLifetime.h).
#pragma once

#include "platform/com/ModuleState.h"
#include "platform/core/WinTypes.h"

class COccManager;

class COleControlModule {
public:
    // pModuleState is the state of the module whose code constructs the object (the default
    // argument is read there).
    explicit COleControlModule(LPCTSTR lpszAppName = nullptr,
                               AFX_MODULE_STATE* pModuleState = AfxGetStaticModuleState());
    virtual ~COleControlModule();
    COleControlModule(const COleControlModule&) = delete;
    COleControlModule& operator=(const COleControlModule&) = delete;

    // The module's start and end. The base starts successfully (TRUE) and ends with 0.
    virtual BOOL InitInstance();
    virtual int ExitInstance();

    LPCTSTR m_pszAppName;  // null: a control module has no application name
    HINSTANCE m_hInstance;

private:
    AFX_MODULE_STATE* m_pModuleState;
};

// Lets the module's dialogs hold controls. Nothing to do here: a dialog's items are the
// platform's own control windows, which any dialog holds, so there is no container to set up.
void AfxEnableControlContainer(COccManager* pOccManager = nullptr);
