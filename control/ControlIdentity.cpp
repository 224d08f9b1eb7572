// What the control tells its container: its class, its type name, its misc status, its one
// property page and its type library.
#include "control/CZARN_DataManagerCtrl.h"
#include "control/DataManagerIds.h"
#include "control/DataManagerResourceIds.h"
#include "control/DataManagerTypeLib.h"
#include "control/DataManagerVersion.h"
#include "platform/com/ModuleLocks.h"
#include "platform/com/OleObject.h"
#include "platform/com/TypeLibObject.h"
#include "platform/com/TypeLibRegistration.h"

namespace {

static_assert(CZARN_DataManagerCtrl::kMiscStatus ==
              (OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT |
               OLEMISC_CANTLINKINSIDE | OLEMISC_RECOMPOSEONRESIZE));

CLSID g_pageIds[] = {CLSID_ZARN_DataManagerPropPage};

}  // namespace

HRESULT CZARN_DataManagerCtrl::GetClassID(LPCLSID pclsid) {
    if (pclsid == nullptr) return E_POINTER;
    *pclsid = CLSID_ZARN_DataManager;
    return S_OK;
}

UINT CZARN_DataManagerCtrl::GetUserTypeNameID() {
    return IDS_ZARN_DATAMANAGER;
}

DWORD CZARN_DataManagerCtrl::GetMiscStatus() {
    return kMiscStatus;
}

LPCLSID CZARN_DataManagerCtrl::GetPropPageIDs(ULONG& cPropPages) {
    cPropPages = 1;
    return g_pageIds;
}

HRESULT CZARN_DataManagerCtrl::GetTypeLib(LCID lcid, ITypeLib** ppTypeLib) {
    if (ppTypeLib == nullptr) return E_POINTER;
    *ppTypeLib = nullptr;
    // The library registered for the module's version, as hosts and tools find it.
    if (SUCCEEDED(LoadRegTypeLib(LIBID_ZARN_DATAMANAGERLib, _wVerMajor, _wVerMinor, lcid, ppTypeLib)))
        return S_OK;
    // The library is registered under the version it declares, 1.0, which the module's 2.0 never
    // finds: the module serves its own, the model behind its TYPELIB resource. The library holds a
    // lock on the module while a host keeps it, because it reads the module's static tables.
    return zplat::CreateTypeLibFromModel(DataManagerTypeLib(), ppTypeLib,
                                         zplat::HoldModule(AfxGetStaticModuleState()));
}
