#include "platform/com/ModuleLocks.h"

#include <atomic>

namespace zplat {

// The count is a plain field, so that a state stays a simple aggregate; every change goes
// through an atomic reference, because objects end on any thread.
void LockModule(AFX_MODULE_STATE* pModuleState) {
    if (pModuleState == nullptr) return;
    std::atomic_ref<LONG>(pModuleState->m_nObjectCount).fetch_add(1);
}

void UnlockModule(AFX_MODULE_STATE* pModuleState) {
    if (pModuleState == nullptr) return;
    // Never below 0: an unbalanced unlock must not cancel a lock that a live object holds.
    std::atomic_ref<LONG> count(pModuleState->m_nObjectCount);
    LONG nCount = count.load();
    while (nCount > 0 && !count.compare_exchange_weak(nCount, nCount - 1)) {
    }
}

LONG ModuleLockCount(const AFX_MODULE_STATE* pModuleState) {
    if (pModuleState == nullptr) return 0;
    return std::atomic_ref<LONG>(const_cast<LONG&>(pModuleState->m_nObjectCount)).load();
}

std::shared_ptr<const void> HoldModule(AFX_MODULE_STATE* pModuleState) {
    if (pModuleState == nullptr) return nullptr;
    LockModule(pModuleState);
    // Should the holder's block not be had, the deleter runs at once and the lock goes again.
    return std::shared_ptr<const void>(pModuleState, [](const void* p) {
        UnlockModule(static_cast<AFX_MODULE_STATE*>(const_cast<void*>(p)));
    });
}

}  // namespace zplat

void AfxOleLockApp() {
    zplat::LockModule(AfxGetModuleState());
}

void AfxOleUnlockApp() {
    zplat::UnlockModule(AfxGetModuleState());
}

BOOL AfxOleCanExitApp() {
    return zplat::ModuleLockCount(AfxGetModuleState()) == 0 ? TRUE : FALSE;
}
