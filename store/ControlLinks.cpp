// Links between variables and the host's controls: making and breaking them, and the three
// registered messages through which a linked control asks for its values.
#include <new>

#include "control/CZARN_DataManagerCtrl.h"
#include "outside/CZARN_Data.h"
#include "outside/ZARN_ErrorHandling.h"
#include "store/VariableLookup.h"

using zplat::CriticalSectionScope;

SHORT CZARN_DataManagerCtrl::LinkToVariable(LPCSTR a_lpVarName, SHORT a_sIndexVar, LPCSTR a_lpControlName,
                                            LONG_PTR a_lControlPtr) {
    _AfxZARNErrorHandlingAddErrorMsg(0, "CZARN_DataManagerCtrl::LinkToVariable");
    const CZARN_VariableKey key(a_lpVarName);
    CString strControl(a_lpControlName);

    CriticalSectionScope lock(&m_csAccess);
    strControl.MakeUpper();
    void* pControl = reinterpret_cast<void*>(a_lControlPtr);

    if (CZARN_Data* pVariable = FindVariable(key)) {
        if (pVariable->IsControlLinked(strControl)) return 1;  // the first pointer stays
        pVariable->AddLinkControl(strControl, pControl);
        return 0;
    }

    // A failure to enter the name in the map is the one that the result reports; a failure to
    // create the variable or to link it goes on to the host, and the name goes again.
    const char* pszStoredName = nullptr;
    CObject** ppEntry = nullptr;
    try {
        ppEntry = &m_mapVariables.ValueOf(key.Text(), key.Hash(), pszStoredName);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    CZARN_Data* pVariable = NewVariableAt(*ppEntry, pszStoredName, a_sIndexVar);
    try {
        pVariable->AddLinkControl(strControl, pControl);
    } catch (...) {
        delete pVariable;
        m_mapVariables.RemoveKey(pszStoredName);
        throw;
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
