// The control's class factory, a global of the module: constructed at load before the module's
// start and destroyed at unload after its end. The unit tests, which link the control's objects
// without the module's own files, have no factory.
#include "control/CZARN_DataManagerCtrl.h"
#include "control/DataManagerIds.h"
#include "control/DataManagerResourceIds.h"
#include "control/DataManagerVersion.h"
#include "platform/com/ModuleState.h"
#include "platform/com/OleRegistration.h"

namespace {

constexpr char kControlProgID[] = "ZARNDATAMANAGER.ZARNDataManagerCtrl.1";

}  // namespace

CZARN_DataManagerCtrl::CZARN_DataManagerCtrlFactory CZARN_DataManagerCtrl::factory;

CZARN_DataManagerCtrl::CZARN_DataManagerCtrlFactory::CZARN_DataManagerCtrlFactory()
    : COleObjectFactory(CLSID_ZARN_DataManager, RUNTIME_CLASS(CZARN_DataManagerCtrl), FALSE, kControlProgID) {
}

BOOL CZARN_DataManagerCtrl::CZARN_DataManagerCtrlFactory::UpdateRegistry(BOOL bRegister) {
    if (!bRegister) return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
    // Under the module's version (2.0), which its type library (1.0) does not share.
    return AfxOleRegisterControlClass(AfxGetInstanceHandle(), m_clsid, m_lpszProgID, IDS_ZARN_DATAMANAGER,
                                      IDB_ZARN_DATAMANAGER, afxRegApartmentThreading, kMiscStatus,
                                      LIBID_ZARN_DATAMANAGERLib, _wVerMajor, _wVerMinor);
}
