// The look-up rule by which every operation finds a variable.
#include "control/CZARN_DataManagerCtrl.h"
#include "outside/CZARN_Data.h"

CZARN_Data* CZARN_DataManagerCtrl::FindVariable(LPCSTR a_lpVarName) const {
    // A copy, so the caller's text is never changed; names of up to 15 bytes stay inside the
    // CString and the look-up allocates nothing.
    CString strName(a_lpVarName);
    strName.MakeUpper();
    CObject* pVariable = nullptr;
    if (!m_mapVariables.Lookup(strName, pVariable)) return nullptr;
    return static_cast<CZARN_Data*>(pVariable);
}
