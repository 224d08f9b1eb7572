// UM_ADDNEWDESCRIPTION: the description the viewer's configuration dialog produced goes to the
// host's display manager and into "<ProjectDir>DEBUG\<name>.desc".
#include "control/CZARN_DataManagerCtrl.h"
#include "outside/CZARN_OleWndEx.h"
#include "platform/files/CReplacingStdioFile.h"
#include "platform/files/Folders.h"
#include "ui/DescriptionTemplate.h"

LRESULT CZARN_DataManagerCtrl::OnAddNewDescription(WPARAM wParam, LPARAM lParam) {
    // The sender's strings are valid only during the call: copied first. A zero address names
    // nothing, as for the link messages.
    if (wParam == 0 || lParam == 0) return 0;
    CString strDescription;
    strDescription.Format("%s", reinterpret_cast<const char*>(wParam));
    CString strName;
    strName.Format("%s", reinterpret_cast<const char*>(lParam));

    if (m_pCommonTools == nullptr) return 0;
    CZARN_OleWndEx* pDisplayManager = nullptr;
    m_pCommonTools->InvokeHelperEx(m_strGetTool, &pDisplayManager, "DISPLAYMANAGER");
    m_pDisplayManager = pDisplayManager;
    if (m_pDisplayManager == nullptr) return 0;
    // The display manager may store a result of its own: it gets room for one, never read.
    ZARN_ScratchResult scratch;
    m_pDisplayManager->InvokeHelperEx(m_strAppendDescription, &scratch, strDescription.GetString());

    CString strFolder;
    m_pCommonTools->InvokeHelperEx(m_strGetInformation, &strFolder, "ProjectDir");
    strFolder += "DEBUG\\";
    // The existence test makes the folder the process's current directory when it exists; the
    // host sees that change (a relative "ProjectDir" is then taken from there next time).
    if (_chdir(strFolder) == -1) _mkdir(strFolder);

    // Only a plain name stays inside the description folder. The file is replaced whole by a
    // rename when every byte went in, and left as it was otherwise: never written through a
    // link, never anything but a regular file of the folder (CReplacingStdioFile.h). A failure
    // of any step is reported nowhere.
    if (!zarn::IsPlainFileName(strName)) return 0;
    CReplacingStdioFile file;
    if (!file.Open(strFolder + strName + ".desc", CFile::modeCreate | CFile::modeWrite | CFile::typeText))
        return 0;
    file.WriteString(strDescription);
    file.Close();
    return 0;
}
