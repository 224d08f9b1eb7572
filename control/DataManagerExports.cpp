// The module's entry points for hosts and registration tools: class objects, unloading, and
// self-registration. Each runs under the module's own state, so the platform acts for this module
// (its factories, its handle) whatever the caller has current.
#include "control/DataManagerIds.h"
#include "control/DataManagerVersion.h"
#include "platform/com/COleObjectFactory.h"
#include "platform/com/ModuleState.h"
#include "platform/com/TypeLibRegistration.h"

// The type library first: a class entry names it. A failed library step leaves the classes as
// they were, and the class step is not tried.
extern "C" [[gnu::visibility("default")]] HRESULT DllRegisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!AfxOleRegisterTypeLib(AfxGetInstanceHandle(), LIBID_ZARN_DATAMANAGERLib)) return SELFREG_E_TYPELIB;
    if (!COleObjectFactory::UpdateRegistryAll(TRUE)) return SELFREG_E_CLASS;
    return S_OK;
}

// The library goes by its LIBID whatever version it was registered under: the module asks for its
// own 2.0, the library is registered as its 1.0.
extern "C" [[gnu::visibility("default")]] HRESULT DllUnregisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!AfxOleUnregisterTypeLib(LIBID_ZARN_DATAMANAGERLib, _wVerMajor, _wVerMinor)) return SELFREG_E_TYPELIB;
    if (!COleObjectFactory::UpdateRegistryAll(FALSE)) return SELFREG_E_CLASS;
    return S_OK;
}

extern "C" [[gnu::visibility("default")]] HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid,
                                                                    LPVOID* ppv) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxDllGetClassObject(rclsid, riid, ppv);
}

extern "C" [[gnu::visibility("default")]] HRESULT DllCanUnloadNow() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxDllCanUnloadNow();
}
