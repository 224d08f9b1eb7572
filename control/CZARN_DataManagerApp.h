// CZARN_DataManagerApp: the module object of "ZARN_DataManager.OCX", one global (theApp). Its
// start opens the error log, which stays open until its end, so a control never exists without it.
#pragma once

#include "platform/com/COleControlModule.h"

class CZARN_DataManagerApp : public COleControlModule {
public:
    // The base's start; when it succeeds, the error log opens (ZARN_ErrorHandling.h) and the
    // module's dialogs may hold controls. Gives the base's result.
    BOOL InitInstance() override;
    // Closes the error log, then the base's end.
    int ExitInstance() override;
};

extern CZARN_DataManagerApp theApp;
