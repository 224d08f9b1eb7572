// The about box: dialog 1, modal, with no parent.
#include "control/AboutTemplate.h"
#include "control/CZARN_DataManagerCtrl.h"
#include "outside/ZARN_ErrorHandling.h"
#include "platform/dialogs/CDialog.h"

void CZARN_DataManagerCtrl::AboutBox() {
    _AfxZARNErrorHandlingAddErrorMsg(0, "CZARN_DataManagerCtrl::AboutBox");
    CDialog dlgAbout(IDD_ABOUTBOX_ZARN_DATAMANAGER);
    dlgAbout.DoModal();
}
