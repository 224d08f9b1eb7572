// Which loaded module holds an address: how a module finds its own handle and file from the
// address of one of its functions, and how the platform checks that a function it looked up by
// name belongs to the module it asked.
#pragma once

#include <string>

#include "platform/core/WinTypes.h"

namespace zplat {

struct ModuleIdentity {
    // The loader's handle of the module, the one dlopen gives for it (for the program, the one
    // dlopen gives for no file). It carries no reference of its own: valid while the module stays
    // loaded, which it does at least while code of the module runs.
    HMODULE hModule = nullptr;
    std::string strPath;  // the module's file; for the program, its executable
};

// The module whose code or data holds pAddress. False (rIdentity untouched) when no loaded
// module holds it.
bool IdentifyModule(const void* pAddress, ModuleIdentity& rIdentity);
// True when pAddress lies in the module hModule (a handle the loader gave).
bool ModuleHoldsAddress(HMODULE hModule, const void* pAddress);
// The program's own handle.
HMODULE ProgramModuleHandle();

}  // namespace zplat
