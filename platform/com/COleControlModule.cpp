#include "platform/com/COleControlModule.h"

COleControlModule::COleControlModule(LPCTSTR lpszAppName, AFX_MODULE_STATE* pModuleState)
    : m_pszAppName(lpszAppName),
      m_hInstance(pModuleState != nullptr ? pModuleState->m_hCurrentInstanceHandle : nullptr),
      m_pModuleState(pModuleState) {
    // One module object per module: a second one would leave the first without its start.
    if (m_pModuleState != nullptr && m_pModuleState->m_pCurrentWinApp == nullptr) {
        m_pModuleState->m_pCurrentWinApp = this;
    }
}

COleControlModule::~COleControlModule() {
    if (m_pModuleState != nullptr && m_pModuleState->m_pCurrentWinApp == this) {
        m_pModuleState->m_pCurrentWinApp = nullptr;
    }
}

BOOL COleControlModule::InitInstance() {
    return TRUE;
}

int COleControlModule::ExitInstance() {
    return 0;
}

void AfxEnableControlContainer(COccManager* /*pOccManager*/) {}
