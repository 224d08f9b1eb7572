// CStringArray: a growable array of CString.
#pragma once

#include <vector>

#include "platform/core/CObject.h"
#include "platform/core/CString.h"

class CStringArray : public CObject {
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    void RemoveAll() { m_items.clear(); }
    void SetSize(INT_PTR nNewSize) { m_items.resize(nNewSize < 0 ? 0 : static_cast<std::size_t>(nNewSize)); }

    // Outside the array: GetAt gives the empty text and SetAt does nothing.
    CString GetAt(INT_PTR nIndex) const;
    void SetAt(INT_PTR nIndex, const char* psz);
    void SetAtGrow(INT_PTR nIndex, const char* psz);
    INT_PTR Add(const char* psz);
    INT_PTR Add(const CString& s);
    CString operator[](INT_PTR nIndex) const { return GetAt(nIndex); }

private:
    std::vector<CString> m_items;
};
