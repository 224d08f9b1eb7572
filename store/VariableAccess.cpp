// Creating variables by name and reading and writing their values.
#include "control/CZARN_DataManagerCtrl.h"
#include "outside/CZARN_Data.h"
#include "outside/ZARN_ErrorHandling.h"
#include "store/VariableLookup.h"

using zplat::CriticalSectionScope;

// A new variable gets index 0 here, whereas LinkToVariable passes on the index its caller gives. A
// null name is filed as the empty one, because the key reads null as an empty text.
void CZARN_DataManagerCtrl::AddVariable(LPCSTR a_lpVarName) {
    _AfxZARNErrorHandlingAddErrorMsg(0, "CZARN_DataManagerCtrl::AddVariable");
    const CZARN_VariableKey key(a_lpVarName);

    CriticalSectionScope lock(&m_csAccess);
    // One look-up finds the name or enters it; a present name keeps its values, fields and
    // links. If the new variable cannot be made, the name goes again and the failure goes on to
    // the host.
    const char* pszStoredName = nullptr;
    // A null entry means the name has just been entered. NewVariableAt fills the map through this
    // reference, or removes the key and throws, so the reference must not be used after a failure.
    CObject*& rEntry = m_mapVariables.ValueOf(key.Text(), key.Hash(), pszStoredName);
    if (rEntry == nullptr) NewVariableAt(rEntry, pszStoredName, 0);
}

// Writing never creates a variable: an unknown name is passed over without a result to tell the
// host. The control name takes no part.
void CZARN_DataManagerCtrl::SetSingleValue(LPCSTR /*a_lpControlName*/, LPCSTR a_lpVarName, LONG a_lValue,
                                           SHORT a_sPos) {
    _AfxZARNErrorHandlingAddErrorMsg(0, "CZARN_DataManagerCtrl::SetSingleValue");
    const CZARN_VariableKey key(a_lpVarName);
    CriticalSectionScope lock(&m_csAccess);
    if (CZARN_Data* pVariable = FindVariable(key)) pVariable->SetSingleValue(a_lValue, a_sPos);
}

// The host passes the address of its LONG array as an integer; LONG_PTR is as wide as a pointer,
// so none of the address is lost.
void CZARN_DataManagerCtrl::SetValues(LPCSTR /*a_lpControlName*/, LPCSTR a_lpVarName, LONG_PTR a_lValueTab,
                                      SHORT a_sLength, SHORT a_sPos) {
    const CZARN_VariableKey key(a_lpVarName);
    CriticalSectionScope lock(&m_csAccess);
    if (CZARN_Data* pVariable = FindVariable(key))
        pVariable->SetValues(reinterpret_cast<const LONG*>(a_lValueTab), a_sLength, a_sPos);
}

LONG CZARN_DataManagerCtrl::GetSingleValue(LPCSTR a_lpVarName, SHORT a_sPos) {
    const CZARN_VariableKey key(a_lpVarName);
    CriticalSectionScope lock(&m_csAccess);
    CZARN_Data* pVariable = FindVariable(key);
    if (pVariable == nullptr) return kAbsentValue;
    return pVariable->GetValue(a_sPos);
}

// The result is only a status, 0 or kAbsentValue; the values go into the caller's array, which
// stays untouched when the name is unknown.
LONG CZARN_DataManagerCtrl::GetValue(LPCSTR a_lpVarName, LONG_PTR a_lVarTab, SHORT a_sLength, SHORT a_sPos) {
    const CZARN_VariableKey key(a_lpVarName);
    CriticalSectionScope lock(&m_csAccess);
    CZARN_Data* pVariable = FindVariable(key);
    if (pVariable == nullptr) return kAbsentValue;
    pVariable->GetValue(reinterpret_cast<LONG*>(a_lVarTab), a_sLength, a_sPos);
    return 0;
}

LONG CZARN_DataManagerCtrl::GetValueSize(LPCSTR a_szVarName) {
    const CZARN_VariableKey key(a_szVarName);
    CriticalSectionScope lock(&m_csAccess);
    CZARN_Data* pVariable = FindVariable(key);
    if (pVariable == nullptr) return -1;
    // Keeping the low 16 bits holds the result within 0 to 65535, so no size can be mistaken for
    // the -1 of an unknown name; a size of 0x10002 comes back as 2.
    return static_cast<LONG>(pVariable->m_dwValueSize & 0xFFFFu);
}

// With any pointer null, neither output is written; an unknown name sets both to 0. Both fields
// are read under one lock, so they belong together.
void CZARN_DataManagerCtrl::GetVarLocAdr(LPCSTR a_szVarName, SHORT* a_psLoc, LONG* a_psAdr) {
    if (a_szVarName == nullptr || a_psLoc == nullptr || a_psAdr == nullptr) return;
    const CZARN_VariableKey key(a_szVarName);
    CriticalSectionScope lock(&m_csAccess);
    if (CZARN_Data* pVariable = FindVariable(key)) {
        *a_psLoc = pVariable->m_sLocation;
        *a_psAdr = static_cast<LONG>(pVariable->m_dwAddress);
    } else {
        *a_psLoc = 0;
        *a_psAdr = 0;
    }
}
