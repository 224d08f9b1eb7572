// Loading shared libraries as modules: the handle of a module is the loader's own handle for it,
// so LoadLibraryA and FreeLibrary count references as the loader does, and a module is unloaded
// when its last reference goes. Handles must come from these functions (or from the loader).
// The functions outside zplat have C linkage: hosts written in C call them too (zarn/zarn_com.h).
#pragma once

#include <string>

#include "platform/core/WinTypes.h"

// An exported function as GetProcAddress finds it; the caller casts it to its real type.
using FARPROC = void (*)();

extern "C" {
// Loads the module at lpLibFileName (RTLD_NOW | RTLD_LOCAL: every reference resolved now, its
// symbols kept to itself), or adds a reference when it is loaded already. A relative path with a
// "/" in it is taken from the current directory now; a bare file name is searched for as the
// loader searches. Null on failure, with the reason in zplat::LastLoadError().
HMODULE LoadLibraryA(LPCSTR lpLibFileName);
// The exported function or variable lpProcName of hModule; null (and the reason in
// zplat::LastLoadError()) when it has none.
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
// Gives up one reference; FALSE (and the reason in zplat::LastLoadError()) on failure.
BOOL FreeLibrary(HMODULE hLibModule);
// The module's file path, for a null module the program's. Writes at most nSize characters with
// the zero and gives the length without it; when the path does not fit, it is cut to nSize - 1
// characters and the result is nSize. 0 on failure (or for no buffer).
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
}  // extern "C"

namespace zplat {

// Why this thread's latest failing call of the functions above failed.
std::string LastLoadError();

// The module whose code or data holds pAddress, for a module that wants its own handle (pass the
// address of one of its functions); null when no module holds it. The handle carries no
// reference of its own, like the one Windows' GetModuleHandle gives: it is valid while the module
// stays loaded, which it does at least while code of the module runs, and it is not freed.
HMODULE ModuleOfAddress(const void* pAddress);

}  // namespace zplat

// zplat::LastLoadError for hosts written in C: copied as GetModuleFileNameA copies a path (at most
// nSize - 1 characters and the zero); the length without the zero, nSize when it was cut, 0 when
// there is no reason or no buffer.
extern "C" DWORD ZarnGetLastLoadError(LPSTR lpBuffer, DWORD nSize);
