/*
 * Reads call arguments by index and kind, without converting between kinds. The typed getters rely
 * on GetAt, which turns an index outside the list into null, and on the argument's tag before they
 * use its value.
 */
#include "outside/ZARN_Arg.h"

const ZARN_Arg* ZARN_ArgList::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
    return &m_pArgs[nIndex];
}

ZARN_ArgKind ZARN_ArgList::GetKind(int nIndex) const {
    const ZARN_Arg* pArg = GetAt(nIndex);
    // An index outside the list looks like a literal nullptr here; GetCount or GetAt tells them
    // apart.
    return pArg == nullptr ? ZARN_ArgKind::Null : pArg->eKind;
}

std::int64_t ZARN_ArgList::GetInt64(int nIndex) const {
    const ZARN_Arg* pArg = GetAt(nIndex);
    return (pArg != nullptr && pArg->eKind == ZARN_ArgKind::Int) ? pArg->nInt : 0;
}

int ZARN_ArgList::GetInt(int nIndex) const {
    // A form's default bounds are those of a 32-bit int, so a value that passed them comes through
    // this cast unchanged.
    return static_cast<int>(GetInt64(nIndex));
}

const char* ZARN_ArgList::GetText(int nIndex) const {
    const ZARN_Arg* pArg = GetAt(nIndex);
    if (pArg == nullptr || pArg->eKind != ZARN_ArgKind::Text || pArg->pszText == nullptr) return "";
    return pArg->pszText;
}

int* ZARN_ArgList::GetIntPtr(int nIndex) const {
    const ZARN_Arg* pArg = GetAt(nIndex);
    return (pArg != nullptr && pArg->eKind == ZARN_ArgKind::IntPtr) ? pArg->pnInt : nullptr;
}

const BYTE* ZARN_ArgList::GetBytes(int nIndex) const {
    const ZARN_Arg* pArg = GetAt(nIndex);
    return (pArg != nullptr && pArg->eKind == ZARN_ArgKind::Bytes) ? pArg->pbBytes : nullptr;
}
