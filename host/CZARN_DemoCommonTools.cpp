/*
 * Answers the control's two requests to its host from values fixed at construction. The
 * constructor tidies the two folder paths and registers a handler for each request; the handlers
 * pass the first argument to Tool or Information and write the answer through the caller's result
 * pointer. Both report 1 whether or not the name was known, so a caller must look at the result
 * itself.
 */
#include "host/CZARN_DemoCommonTools.h"

#include "platform/core/CString.h"

namespace {

// A lone separator survives, so the root folder "/" does not become an empty text, while
// "/opt/app//" becomes "/opt/app".
std::string WithoutTrailingSeparator(std::string strPath) {
    while (strPath.size() > 1 && (strPath.back() == '/' || strPath.back() == '\\')) strPath.pop_back();
    return strPath;
}

// The control appends "DEBUG\" to the project folder as given.
std::string WithTrailingSeparator(std::string strPath) {
    // An empty path stays empty; adding "/" would make an unset project folder look set to
    // Information.
    if (!strPath.empty() && strPath.back() != '/' && strPath.back() != '\\') strPath += '/';
    return strPath;
}

}  // namespace

CZARN_DemoCommonTools::CZARN_DemoCommonTools(ZARN_DemoInformation information,
                                             CZARN_OleWndEx* pCommunicationLayer,
                                             CZARN_OleWndEx* pDisplayManager, CWnd* pMainFrame)
    : m_information(std::move(information)),
      m_pCommunicationLayer(pCommunicationLayer),
      m_pDisplayManager(pDisplayManager),
      m_pMainFrame(pMainFrame) {
    m_information.strAppPath = WithoutTrailingSeparator(m_information.strAppPath);
    m_information.strProjectDir = WithTrailingSeparator(m_information.strProjectDir);
    AddMethod("GetTool", ZARN_FORM_GETTOOL, [this](void* pResult, const ZARN_ArgList& args) {
        *static_cast<void**>(pResult) = Tool(args.GetText(0));
        return 1;
    });
    AddMethod("GetInformation", ZARN_FORM_GETINFORMATION, [this](void* pResult, const ZARN_ArgList& args) {
        // When the key is not set the caller's CString is left as it was, not emptied.
        if (const std::optional<std::string> answer = Information(args.GetText(0)))
            *static_cast<CString*>(pResult) = answer->c_str();
        return 1;
    });
}

// The result loses its type: the first two names give a CZARN_OleWndEx*, the last a CWnd*, and the
// caller must cast back to exactly that.
void* CZARN_DemoCommonTools::Tool(std::string_view strName) const {
    if (strName == "CommunicationLayer") return m_pCommunicationLayer;
    if (strName == "DISPLAYMANAGER") return m_pDisplayManager;
    if (strName == "MAINFRAMEWND") return m_pMainFrame;
    return nullptr;
}

std::optional<std::string> CZARN_DemoCommonTools::Information(std::string_view strKey) const {
    const auto set = [](const std::string& strText) {
        return strText.empty() ? std::nullopt : std::optional<std::string>(strText);
    };
    if (strKey == "NoMsgBox")
        return m_information.bNoMsgBox ? std::optional<std::string>("true") : std::nullopt;
    if (strKey == "DEBUG") return m_information.bDebug ? std::optional<std::string>("DEBUG") : std::nullopt;
    if (strKey == "MESSAGEBOX") return set(m_information.strMessageBox);
    if (strKey == "APPPATH") return set(m_information.strAppPath);
    if (strKey == "ProjectDir") return set(m_information.strProjectDir);
    return std::nullopt;
}
