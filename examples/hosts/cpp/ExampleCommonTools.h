// The example host's common tools: what the control asks the host for. It gets the communication
// layer and the main window; of the information, only "NoMsgBox" is set, so a processor that
// stops answering is retried every second instead of asking the user.
#pragma once

#include "outside/CZARN_OleWndEx.h"
#include "platform/loop/CWnd.h"

class CExampleCommonTools final : public CZARN_OleWndEx {
public:
    CExampleCommonTools(CZARN_OleWndEx& communicationLayer, CWnd& mainWindow);
};
