/*
 * Tracks, per thread, which module's state is current. A guard object puts its state into the
 * thread's slot and puts the earlier one back at the end of its scope. An empty slot stands for
 * the program's state, built on first use.
 */
#include "platform/com/ModuleState.h"

#include "platform/com/detail/ModuleIdentity.h"

namespace {

// The innermost state made current on this thread; null: the program's.
thread_local AFX_MODULE_STATE* t_pCurrentState = nullptr;

AFX_MODULE_STATE* ProgramModuleState() {
    static AFX_MODULE_STATE s_state = [] {
        AFX_MODULE_STATE state;
        state.m_hCurrentInstanceHandle = zplat::ProgramModuleHandle();
        state.m_hCurrentResourceHandle = state.m_hCurrentInstanceHandle;
        return state;
    }();
    return &s_state;
}

}  // namespace

AFX_MODULE_STATE* AfxGetModuleState() {
    return t_pCurrentState != nullptr ? t_pCurrentState : ProgramModuleState();
}

AFX_MAINTAIN_STATE::AFX_MAINTAIN_STATE(AFX_MODULE_STATE* pNewState) : m_pPrevious(t_pCurrentState) {
    t_pCurrentState = pNewState;
}

// Guards must end in reverse order of their making and on the same thread, or a stale pointer
// becomes current.
AFX_MAINTAIN_STATE::~AFX_MAINTAIN_STATE() {
    t_pCurrentState = m_pPrevious;
}

namespace zplat {

AFX_MODULE_STATE MakeModuleState(const void* pAddressInModule) {
    AFX_MODULE_STATE state;
    ModuleIdentity identity;
    if (IdentifyModule(pAddressInModule, identity)) {
        state.m_hCurrentInstanceHandle = identity.hModule;
        state.m_hCurrentResourceHandle = identity.hModule;
    }
    return state;
}

}  // namespace zplat
