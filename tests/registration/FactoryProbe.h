// The probe module's class, as the tests know it.
#pragma once

#include "platform/com/Guid.h"

namespace registration_test {

inline constexpr CLSID CLSID_FactoryProbe = {
    0x3c0a7f51, 0x91d2, 0x4b6e, {0x8f, 0x13, 0x52, 0x6a, 0x07, 0xd4, 0xe9, 0x21}};
// Set to 1 before the probe is loaded, its module object's start fails.
inline constexpr char kProbeFailStartSetting[] = "ZARN_FACTORY_PROBE_FAIL_START";

}  // namespace registration_test
