// The registry lock of the control object behind a control window: the one look inside the
// object that these host-side tests take, to prove that no path leaves the lock held while the
// control lives on. Take it while the window exists; it stays valid while the object does.
#pragma once

#include "platform/core/CriticalSection.h"
#include "platform/core/WinTypes.h"

namespace zarn::reliability {

const CRITICAL_SECTION* RegistryLockBehind(HWND hwndControl);

}  // namespace zarn::reliability
