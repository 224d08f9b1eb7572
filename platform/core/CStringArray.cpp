/*
 * Checks signed indexes before they reach the vector and reports std::bad_alloc from its growth as
 * CMemoryException. GetAt and SetAt leave the size alone. SetAtGrow and both Add overloads can
 * raise it.
 */
#include "platform/core/CStringArray.h"

#include <cstddef>
#include <new>

#include "platform/core/MemoryException.h"

namespace {

void GrowTo(std::vector<CString>& items, std::size_t nNewSize) {
    // Past this limit resize would throw std::length_error, which the handler below does not
    // catch.
    if (nNewSize > items.max_size()) AfxThrowMemoryException();
    try {
        items.resize(nNewSize);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

}  // namespace

CString CStringArray::GetAt(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= GetSize()) return CString();
    return m_items[static_cast<std::size_t>(nIndex)];
}

void CStringArray::SetAt(INT_PTR nIndex, const char* psz) {
    if (nIndex < 0 || nIndex >= GetSize()) return;
    m_items[static_cast<std::size_t>(nIndex)] = psz;
}

void CStringArray::SetAtGrow(INT_PTR nIndex, const char* psz) {
    if (nIndex < 0) return;
    const auto index = static_cast<std::size_t>(nIndex);
    CString text(psz);  // before growing, so a failure leaves the array as it was
    // Index 5 in an array of 2 grows it to 6, leaving elements 2 to 4 empty.
    if (index >= m_items.size()) GrowTo(m_items, index + 1);
    m_items[index] = std::move(text);
}

INT_PTR CStringArray::Add(const char* psz) {
    return Add(CString(psz));
}

INT_PTR CStringArray::Add(const CString& s) {
    try {
        m_items.push_back(s);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    return GetSize() - 1;
}
