// CZARN_DemoCommonTools: the host's common-tools object, the control's one way to the host. It
// hands out the communication layer, the display manager and the main frame ("GetTool") and
// answers the host's settings ("GetInformation"), here taken from the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "outside/CZARN_OleWndEx.h"

class CWnd;

// What "GetInformation" answers; an empty text is a key that is not set.
struct ZARN_DemoInformation {
    bool bNoMsgBox = false;     // "NoMsgBox": "true" when set
    bool bDebug = false;        // "DEBUG": "DEBUG" when set
    std::string strMessageBox;  // "MESSAGEBOX": the host's message-box style
    std::string strAppPath;     // "APPPATH": the application folder, given without a trailing "/"
    std::string strProjectDir;  // "ProjectDir": the project folder, given with a trailing "/"
};

class CZARN_DemoCommonTools final : public CZARN_OleWndEx {
public:
    // The tools may be null (that tool is then not there); they must outlive this object's use.
    CZARN_DemoCommonTools(ZARN_DemoInformation information, CZARN_OleWndEx* pCommunicationLayer,
                          CZARN_OleWndEx* pDisplayManager, CWnd* pMainFrame);

    // The answer to "GetInformation" for a key (keys match exactly); nothing when it is not set.
    std::optional<std::string> Information(std::string_view strKey) const;
    // What "GetTool" hands out for a name; null for an unknown one.
    void* Tool(std::string_view strName) const;

private:
    ZARN_DemoInformation m_information;
    CZARN_OleWndEx* m_pCommunicationLayer;
    CZARN_OleWndEx* m_pDisplayManager;
    CWnd* m_pMainFrame;
};
