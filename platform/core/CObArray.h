// CObArray: a growable array of CObject pointers; slots may be null. The array never owns what
// its slots point to.
#pragma once

#include <vector>

#include "platform/core/CObject.h"
#include "platform/core/WinTypes.h"

class CObArray : public CObject {
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_items.empty(); }

    // New slots are null. A negative size empties the array. Growth may throw CMemoryException.
    void SetSize(INT_PTR nNewSize);
    void RemoveAll() { m_items.clear(); }

    // Outside the array: GetAt gives null and SetAt does nothing.
    CObject* GetAt(INT_PTR nIndex) const;
    void SetAt(INT_PTR nIndex, CObject* pObject);
    CObject* operator[](INT_PTR nIndex) const { return GetAt(nIndex); }

    // Grows the array with null slots up to nIndex; a negative index does nothing.
    void SetAtGrow(INT_PTR nIndex, CObject* pObject);
    INT_PTR Add(CObject* pObject);
    void Copy(const CObArray& src) { m_items = src.m_items; }

private:
    std::vector<CObject*> m_items;
};
