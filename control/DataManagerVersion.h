// The module's version: the control class is registered under it, the type library is looked up
// and unregistered by it, and it is the default version of the control's saved data. The type
// library itself declares 1.0.
#pragma once

#include "platform/core/WinTypes.h"

inline constexpr WORD _wVerMajor = 2;
inline constexpr WORD _wVerMinor = 0;
// The saved data's version: major in the high 16 bits, minor in the low ones (0x20000).
inline constexpr DWORD kSavedDataVersion = MAKELONG(_wVerMinor, _wVerMajor);
