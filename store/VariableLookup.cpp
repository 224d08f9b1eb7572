// The look-up rule by which every operation finds a variable.
#include <cstring>
#include <string_view>

#include "control/CZARN_DataManagerCtrl.h"
#include "outside/CZARN_Data.h"
#include "platform/core/KeyHash.h"

CZARN_Data* CZARN_DataManagerCtrl::FindVariable(LPCSTR a_lpVarName) const {
    // A copy, so the caller's text is never changed. A name of ordinary length is copied and
    // upper-cased on the stack, so a look-up allocates nothing; a longer one goes into a CString.
    constexpr std::size_t kOnTheStack = 128;
    CObject* pVariable = nullptr;
    const std::size_t nLength = a_lpVarName != nullptr ? std::strlen(a_lpVarName) : 0;
    if (nLength <= kOnTheStack) {
        char szName[kOnTheStack];
        const std::uint64_t nHash = zplat::UpperCaseAndHashKey(a_lpVarName, nLength, szName);
        if (!m_mapVariables.Lookup(std::string_view(szName, nLength), nHash, pVariable)) return nullptr;
        return static_cast<CZARN_Data*>(pVariable);
    }
    CString strName(a_lpVarName);
    strName.MakeUpper();
    if (!m_mapVariables.Lookup(strName, pVariable)) return nullptr;
    return static_cast<CZARN_Data*>(pVariable);
}
