// Links between variables and the host's controls: making and breaking them, and the three
// registered messages through which a linked control asks for its values.
#include <new>

#include "control/CZARN_DataManagerCtrl.h"
#include "outside/CZARN_Data.h"
#include "outside/ZARN_ErrorHandling.h"

using zplat::CriticalSectionScope;

SHORT CZARN_DataManagerCtrl::LinkToVariable(LPCSTR a_lpVarName, SHORT a_sIndexVar, LPCSTR a_lpControlName,
                                            LONG_PTR a_lControlPtr) {
    _AfxZARNErrorHandlingAddErrorMsg(0, "CZARN_DataManagerCtrl::LinkToVariable");
    CString strName(a_lpVarName);
    CString strControl(a_lpControlName);

    CriticalSectionScope lock(&m_csAccess);
    strName.MakeUpper();
    strControl.MakeUpper();
    void* pControl = reinterpret_cast<void*>(a_lControlPtr);

    CObject* pFound = nullptr;
    if (m_mapVariables.Lookup(strName, pFound)) {
        auto* pVariable = static_cast<CZARN_Data*>(pFound);
        if (pVariable->IsControlLinked(strControl)) return 1;  // the first pointer stays
        pVariable->AddLinkControl(strControl, pControl);
        return 0;
    }

    // A failure to create the variable goes on to the host; a failure to enter it in the map
    // is the one that the result reports.
    auto* pVariable = new CZARN_Data(m_pCommunicationLayer, strName, a_sIndexVar);
    try {
        pVariable->AddLinkControl(strControl, pControl);
    } catch (...) {
        delete pVariable;
        throw;
    }
    try {
        m_mapVariables.SetAt(strName, pVariable);
    } catch (const std::bad_alloc&) {
        delete pVariable;
        return -1;
    }
    return 0;
}

void CZARN_DataManagerCtrl::DetachToVariable(LPCSTR a_lpVarName, LPCSTR a_lpControlName) {
    CriticalSectionScope lock(&m_csAccess);
    CString strControl(a_lpControlName);
    strControl.MakeUpper();
    if (CZARN_Data* pVariable = FindVariable(a_lpVarName)) pVariable->RemoveLinkControl(strControl);
}

template <class Action>
void CZARN_DataManagerCtrl::ForLinkMessage(WPARAM wParam, LPARAM lParam, Action action) {
    // A zero address names no variable or no control: the message then does nothing, rather
    // than reading "(null)" as a name.
    if (wParam == 0 || lParam == 0) return;
    // Memory that runs out while the names are copied or the controls refreshed ends the message
    // there: the sender, possibly on another thread, gets its answer as always, and the control
    // it named is refreshed again by the next message or pass.
    try {
        CriticalSectionScope lock(&m_csAccess);
        CString strName;
        strName.Format("%s", reinterpret_cast<const char*>(lParam));
        CZARN_Data* pVariable = FindVariable(strName);
        if (pVariable == nullptr) return;
        CString strControl;
        strControl.Format("%s", reinterpret_cast<const char*>(wParam));
        action(*pVariable, strControl);
    } catch (const std::bad_alloc&) {
    }
}

LRESULT CZARN_DataManagerCtrl::OnUpdateData(WPARAM wParam, LPARAM lParam) {
    ForLinkMessage(wParam, lParam, [](CZARN_Data& variable, const CString& strControl) {
        variable.UpdateLinkControl(strControl, false);
    });
    return 0;
}

LRESULT CZARN_DataManagerCtrl::OnUpdateDataSend2Hard(WPARAM wParam, LPARAM lParam) {
    ForLinkMessage(wParam, lParam, [](CZARN_Data& variable, const CString& strControl) {
        variable.UpdateLinkControl(strControl, true);
    });
    return 0;
}

LRESULT CZARN_DataManagerCtrl::OnInitControl(WPARAM wParam, LPARAM lParam) {
    ForLinkMessage(wParam, lParam, [](CZARN_Data& variable, const CString& strControl) {
        variable.InitLinkControl(strControl);
    });
    return 0;
}
