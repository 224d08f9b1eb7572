// The control's saved data: only the version, and what the base saves of every control.
#include "control/CZARN_DataManagerCtrl.h"
#include "control/DataManagerVersion.h"
#include "outside/ZARN_ErrorHandling.h"
#include "platform/com/CPropExchange.h"

void CZARN_DataManagerCtrl::DoPropExchange(CPropExchange* pPX) {
    _AfxZARNErrorHandlingAddErrorMsg(0, "CZARN_DataManagerCtrl::DoPropExchange");
    ExchangeVersion(pPX, kSavedDataVersion);
    COleControl::DoPropExchange(pPX);
}

void CZARN_DataManagerCtrl::OnResetState() {
    _AfxZARNErrorHandlingAddErrorMsg(0, "CZARN_DataManagerCtrl::OnResetState");
    COleControl::OnResetState();
}
