#include "platform/com/ModuleLifetime.h"

#include <cstdio>

#include "platform/com/COleControlModule.h"

namespace zplat {

namespace {

// The module's end never lets an exception out: it runs from the loader's unload or from exit.
void EndModule(COleControlModule& app) {
    try {
        app.ExitInstance();
    } catch (...) {
        std::fputs("a module's ExitInstance ended with an exception\n", stderr);
    }
}

}  // namespace

ModuleLifetime::ModuleLifetime(AFX_MODULE_STATE* pModuleState) : m_pModuleState(pModuleState) {
    if (m_pModuleState == nullptr || m_pModuleState->m_pCurrentWinApp == nullptr) return;
    AFX_MANAGE_STATE(m_pModuleState);
    COleControlModule& app = *m_pModuleState->m_pCurrentWinApp;
    bool bStarted = false;
    try {
        bStarted = app.InitInstance() != FALSE;
    } catch (...) {
        bStarted = false;
    }
    if (bStarted) {
        m_pModuleState->m_bStarted = true;
        return;
    }
    // The loader cannot be told that the load failed; the module ends at once and says so.
    std::fputs("a module's InitInstance failed; the module is ended again\n", stderr);
    EndModule(app);
}

ModuleLifetime::~ModuleLifetime() {
    if (m_pModuleState == nullptr || !m_pModuleState->m_bStarted) return;
    m_pModuleState->m_bStarted = false;
    if (m_pModuleState->m_pCurrentWinApp == nullptr) return;
    AFX_MANAGE_STATE(m_pModuleState);
    EndModule(*m_pModuleState->m_pCurrentWinApp);
}

}  // namespace zplat
