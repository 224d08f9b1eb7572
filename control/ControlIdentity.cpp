// What the control tells its container: its class, its type name, its misc status, its one
// property page and its type library.
#include "control/CZARN_DataManagerCtrl.h"
#include "control/DataManagerIds.h"
#include "control/DataManagerTypeLib.h"
#include "platform/com/OleObject.h"
#include "platform/com/TypeLibObject.h"

namespace {

// Activate when visible, client site first, inside-out, no links inside, recompose on resize.
constexpr DWORD kMiscStatus = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT |
                              OLEMISC_CANTLINKINSIDE | OLEMISC_RECOMPOSEONRESIZE;
static_assert(kMiscStatus == 0x20191);

constexpr UINT IDS_ZARN_DATAMANAGER = 1;  // "ZARN_DataManager Control"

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

HRESULT CZARN_DataManagerCtrl::GetTypeLib(LCID, ITypeLib** ppTypeLib) {
    return zplat::CreateTypeLibFromModel(DataManagerTypeLib(), ppTypeLib);
}
