#include "ExampleCommonTools.h"

#include <cstring>

#include "platform/core/CString.h"

CExampleCommonTools::CExampleCommonTools(CZARN_OleWndEx& communicationLayer, CWnd& mainWindow) {
    // "GetTool": the tool's name; the answer is the tool's address, null for one the host has not.
    AddMethod("GetTool", ZARN_FORM_GETTOOL, [&](void* pResult, const ZARN_ArgList& args) {
        void* pTool = nullptr;
        if (std::strcmp(args.GetText(0), "CommunicationLayer") == 0) pTool = &communicationLayer;
        if (std::strcmp(args.GetText(0), "MAINFRAMEWND") == 0) pTool = &mainWindow;
        *static_cast<void**>(pResult) = pTool;
        return 1;
    });
    // "GetInformation": the key; the answer goes into the CString given, left empty when not set.
    AddMethod("GetInformation", ZARN_FORM_GETINFORMATION, [](void* pResult, const ZARN_ArgList& args) {
        if (std::strcmp(args.GetText(0), "NoMsgBox") == 0) *static_cast<CString*>(pResult) = "true";
        return 1;
    });
}
