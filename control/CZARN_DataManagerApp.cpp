#include "control/CZARN_DataManagerApp.h"

#include "outside/ZARN_ErrorHandling.h"

CZARN_DataManagerApp theApp;

BOOL CZARN_DataManagerApp::InitInstance() {
    const BOOL bInit = COleControlModule::InitInstance();
    if (bInit) {
        // The log's file comes from the environment (ZARN_ERROR_LOG) or its default place.
        _AfxZARNErrorHandlingInitialise(nullptr);
        AfxEnableControlContainer();
    }
    return bInit;
}

int CZARN_DataManagerApp::ExitInstance() {
    _AfxZARNErrorHandlingUnInitialise();
    return COleControlModule::ExitInstance();
}
