// The in-process part of the COM run-time: classes found in the per-user registry
// (RegistryStore.h) by CLSID or ProgID, their modules loaded once per process with dlopen and
// asked for class objects through their exported DllGetClassObject.
//   - Creating objects does not need CoInitialize; the calls below work on any thread. The
//     initialisation count is kept per thread for hosts that pair the calls, nothing more:
//     there are no apartments and nothing is marshalled.
//   - The registry is opened at each call (path from ZARN_REGISTRY, read then), so a change of the
//     setting takes effect at the next call. Loaded modules stay in a process-wide table keyed by
//     path until CoFreeUnusedLibraries finds them unused.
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

// S_OK for the thread's first call, S_FALSE for each further one; the concurrency model is
// accepted and ignored. Each call is paired with CoUninitialize.
HRESULT CoInitialize(LPVOID pvReserved);
HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
// Ends one CoInitialize of this thread; nothing when there is none.
void CoUninitialize();

// The class object of rclsid for riid, from the module registered as the default value of
// CLSID\{rclsid}\InprocServer32. Errors: E_POINTER (no ppv), REGDB_E_CLASSNOTREG (no such
// class, or no in-process server asked for), HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND) (the module
// file is missing or cannot be loaded; zplat::LastLoadError() says why), CO_E_ERRORINDLL (the
// module exports no DllGetClassObject), a registry failure (RegistryStore.h), or what the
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
