// The look-up rule by which every operation finds a variable: the key a name is filed under (its
// code-page upper case and that text's hash), and the look-up of a key in the registry.
#pragma once

#include <cstdint>
#include <string_view>

#include "control/CZARN_DataManagerCtrl.h"
#include "outside/CZARN_Data.h"
#include "platform/core/CString.h"
#include "platform/core/KeyHash.h"

// A name as the registry files it. Made from a copy, so the caller's text is never changed. A
// name of ordinary length is upper-cased and hashed on the stack as it is read (once, with no
// separate strlen), so making a key allocates nothing; a longer one goes into a CString. A key
// needs nothing the control's lock guards, so an entry point makes it before taking the lock.
class CZARN_VariableKey {
public:
    explicit CZARN_VariableKey(LPCSTR a_lpVarName) {
        if (zplat::UpperCaseAndHashName(a_lpVarName != nullptr ? a_lpVarName : "", m_szName, kOnTheStack,
                                        m_name)) {
            m_text = std::string_view(m_szName, m_name.nLength);
            return;
        }
        m_strLong = CString(a_lpVarName);
        m_strLong.MakeUpper();
        m_text = m_strLong.View();
        m_name.nHash = zplat::HashKey(m_text);
        m_name.nLength = m_text.size();
    }
    CZARN_VariableKey(const CZARN_VariableKey&) = delete;
    CZARN_VariableKey& operator=(const CZARN_VariableKey&) = delete;

    std::string_view Text() const { return m_text; }
    std::uint64_t Hash() const { return m_name.nHash; }

private:
    static constexpr std::size_t kOnTheStack = 128;
    char m_szName[kOnTheStack + 8];
    zplat::HashedName m_name;
    std::string_view m_text;
    CString m_strLong;
};

// Inline, so an entry point's look-up makes no call before it reaches the variable.
[[gnu::always_inline]] inline CZARN_Data* CZARN_DataManagerCtrl::FindVariable(
    const CZARN_VariableKey& a_key) const {
    CObject* pVariable = nullptr;
    if (!m_mapVariables.Lookup(a_key.Text(), a_key.Hash(), pVariable)) return nullptr;
    return static_cast<CZARN_Data*>(pVariable);
}
