// SetCommonTools: the host's common-tools object, through which every other host tool is reached.
#include "control/CZARN_DataManagerCtrl.h"
#include "outside/CZARN_OleWndEx.h"

void CZARN_DataManagerCtrl::SetCommonTools(LONG_PTR a_pOleWndEx) {
    // Not owned: the host keeps the object alive while the control exists.
    m_pCommonTools = reinterpret_cast<CZARN_OleWndEx*>(a_pOleWndEx);
    if (m_pCommonTools == nullptr) return;  // the no-box flag keeps its value

    CString strAnswer;
    m_pCommonTools->InvokeHelperEx(m_strGetInformation, &strAnswer, "NoMsgBox");
    m_bNoMsgBox = strAnswer.CompareNoCase("true") == 0;
}
