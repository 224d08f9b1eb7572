#include "tests/reliability/ControlLockProbe.h"

#include "control/CZARN_DataManagerCtrl.h"

namespace zarn::reliability {

// The control's class lives in the module, not in this program: the sanitizer's check of the
// object's dynamic type would need its type information here.
__attribute__((no_sanitize("vptr"))) const CRITICAL_SECTION* RegistryLockBehind(HWND hwndControl) {
    // The window's object is the control itself: COleControl is a CWnd first.
    auto* pControl = static_cast<CZARN_DataManagerCtrl*>(CWnd::FromHandle(hwndControl));
    return pControl != nullptr ? &pControl->m_csAccess : nullptr;
}

}  // namespace zarn::reliability
