// The class of the test module and the interface through which a test looks into the module:
// shared by the module and the tests that create it through the registry.
#pragma once

#include "platform/com/Unknown.h"

inline constexpr CLSID CLSID_RegistryTestObject = {
    0x5A52A001, 0x7C3E, 0x4D21, {0x9B, 0x0A, 0x31, 0x6E, 0x52, 0x47, 0x01, 0x01}};
inline constexpr IID IID_IRegistryTestObject = {
    0x5A52A002, 0x7C3E, 0x4D21, {0x9B, 0x0A, 0x31, 0x6E, 0x52, 0x47, 0x01, 0x02}};

struct IRegistryTestObject : IUnknown {
    // Objects of the module alive now.
    virtual LONG STDMETHODCALLTYPE LiveObjects() = 0;
    // An address inside the loaded module: equal for objects of one loading of it.
    virtual const void* STDMETHODCALLTYPE ModuleMarker() = 0;

protected:
    ~IRegistryTestObject() = default;
};

// The function of the test program that the module calls each time it is loaded (not each time
// it is opened again while loaded), when the program exports one of that name.
inline constexpr char kModuleLoadedHook[] = "RegistryTestModuleLoaded";
