// The property page's class factory, a global of the module like the control's: constructed at
// load before the module's start and destroyed at unload after its end.
#include "control/CZARN_DataManagerPropPage.h"
#include "control/DataManagerIds.h"
#include "control/DataManagerResourceIds.h"
#include "platform/com/COleObjectFactory.h"
#include "platform/com/ModuleState.h"
#include "platform/com/OleRegistration.h"

namespace {

constexpr char kPageProgID[] = "ZARNDATAMANAGER.ZARNDataManagerPropPage.1";

class CZARN_DataManagerPropPageFactory final : public COleObjectFactory {
public:
    CZARN_DataManagerPropPageFactory()
        : COleObjectFactory(CLSID_ZARN_DataManagerPropPage, RUNTIME_CLASS(CZARN_DataManagerPropPage), FALSE,
                            kPageProgID) {}

    // A page is found by its CLSID alone: its ProgID is never registered.
    BOOL UpdateRegistry(BOOL bRegister) override {
        if (!bRegister) return AfxOleUnregisterClass(m_clsid, nullptr);
        return AfxOleRegisterPropertyPageClass(AfxGetInstanceHandle(), m_clsid, IDS_ZARN_DATAMANAGER_PPG);
    }
};

CZARN_DataManagerPropPageFactory g_pageFactory;

}  // namespace
