// The process's own class objects (CoRegisterClassObject), for CoGetClassObject to look in before
// the registry.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

namespace zplat::detail {

// The class object registered for rclsid and one of the contexts, with a reference for the
// caller; null when there is none. A single-use registration is hidden from then on.
IUnknown* TakeRegisteredClassObject(REFCLSID rclsid, DWORD dwClsContext);

}  // namespace zplat::detail
