// The in-process part of the COM run-time: classes found in the per-user registry
// (RegistryAccess.h) by CLSID or ProgID, their modules loaded once per process with dlopen and
// asked for class objects through their exported DllGetClassObject.
//   - Creating objects does not need CoInitialize; the calls below work on any thread. The
//     initialisation count is kept per thread for hosts that pair the calls, nothing more:
//     there are no apartments and nothing is marshalled.
//   - The registry is opened at each call (path from ZARN_REGISTRY, read then), so a change of the
//     setting takes effect at the next call. Loaded modules stay in a process-wide table keyed by
//     path until CoFreeUnusedLibraries finds them unused.
//   - The functions have C linkage: hosts written in C call them too (zarn/zarn_com.h).
#pragma once

#include "platform/com/ComBase.h"
#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

// Where a class's server runs. Only in-process servers exist here; asking for others alone
// finds no class.
enum CLSCTX : DWORD {
    CLSCTX_INPROC_SERVER = 0x1,
    CLSCTX_INPROC_HANDLER = 0x2,
    CLSCTX_LOCAL_SERVER = 0x4,
    CLSCTX_REMOTE_SERVER = 0x10,
};
inline constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
inline constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
inline constexpr DWORD CLSCTX_ALL = CLSCTX_SERVER | CLSCTX_INPROC_HANDLER;

enum COINIT : DWORD {
    COINIT_MULTITHREADED = 0x0,
    COINIT_APARTMENTTHREADED = 0x2,
    COINIT_DISABLE_OLE1DDE = 0x4,
    COINIT_SPEED_OVER_MEMORY = 0x8,
};

extern "C" {
// S_OK for the thread's first call, S_FALSE for each further one; the concurrency model is
// accepted and ignored. Each call is paired with CoUninitialize.
HRESULT CoInitialize(LPVOID pvReserved);
HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
// Ends one CoInitialize of this thread; nothing when there is none.
void CoUninitialize();
}  // extern "C"

// How a class object registered with CoRegisterClassObject is handed out.
enum REGCLS : DWORD {
    REGCLS_SINGLEUSE = 0x0,       // to the first CoGetClassObject only; hidden from later ones
    REGCLS_MULTIPLEUSE = 0x1,     // to every caller; registered for a local server, in-process too
    REGCLS_MULTI_SEPARATE = 0x2,  // to every caller, for the contexts named only
    REGCLS_SUSPENDED = 0x4,       // accepted; nothing is activated from outside the process to hold off
    REGCLS_SURROGATE = 0x8,       // accepted; there are no surrogate processes
};

extern "C" {
// Classes of the process itself: the class object is entered in a process-wide table (one
// reference held) under a new non-zero cookie, and CoGetClassObject looks there before the
// registry, so the class is created by CLSID with no registry entry. Any thread may register,
// look up and revoke; no lock is held while the class object is called (AddRef aside).
// E_INVALIDARG for no object, no cookie, no context or an unknown flag; CO_E_OBJISREG when the
// class is already registered, visible, for one of the contexts.
HRESULT CoRegisterClassObject(REFCLSID rclsid, LPUNKNOWN pUnk, DWORD dwClsContext, DWORD flags,
                              DWORD* lpdwRegister);
// Removes the registration and releases its reference. CO_E_OBJNOTREG for a cookie that is not
// (or no longer) registered.
HRESULT CoRevokeClassObject(DWORD dwRegister);

// The class object of rclsid for riid: one the process registered (CoRegisterClassObject) for a
// context asked for, else from the module registered as the default value of
// CLSID\{rclsid}\InprocServer32. Errors: E_POINTER (no ppv), REGDB_E_CLASSNOTREG (no such
// class, or no in-process server asked for), HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND) (the module
// file is missing or cannot be loaded; zplat::LastLoadError() says why), CO_E_ERRORINDLL (the
// module exports no DllGetClassObject), a registry failure (RegistryAccess.h), or what the
// module's DllGetClassObject returns. pvServerInfo names a remote machine and is ignored.
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvServerInfo, REFIID riid, LPVOID* ppv);
// A new object through the class object's IClassFactory::CreateInstance; the errors of
// CoGetClassObject, then those of CreateInstance (CLASS_E_NOAGGREGATION, E_NOINTERFACE...).
HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv);

// The CLSID registered as the default value of <ProgID>\CLSID. E_INVALIDARG for a null
// argument; CO_E_CLASSSTRING for a ProgID that is not registered, is not ASCII, or names a
// malformed CLSID; a registry failure.
HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid);
// The ProgID registered as the default value of CLSID\{clsid}\ProgID, in a block of the task
// allocator (free it with CoTaskMemFree). REGDB_E_CLASSNOTREG when there is none,
// CO_E_CLASSSTRING when it is not ASCII, E_OUTOFMEMORY, a registry failure.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID);

// Asks every module loaded by CoGetClassObject whether it can be unloaded (DllCanUnloadNow) and
// unloads each that answers S_OK, at once. A module that is being asked for a class object on
// another thread meanwhile is left for the next call.
void CoFreeUnusedLibraries();
}  // extern "C"
