#include "platform/core/CObArray.h"

#include <cstddef>
#include <new>

#include "platform/core/AllocationFaults.h"
#include "platform/core/MemoryException.h"

namespace {

// Every growth may fail the same way, whether an armed fault or the vector runs out, and the
// array is left as it was: the vector's growth either completes or changes nothing.
void GrowTo(std::vector<CObject*>& items, std::size_t nNewSize) {
    if (zplat::ShouldFailAllocation(zplat::AllocSite::Collection)) AfxThrowMemoryException();
    if (nNewSize > items.max_size()) AfxThrowMemoryException();
    try {
        items.resize(nNewSize, nullptr);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

}  // namespace

void CObArray::SetSize(INT_PTR nNewSize) {
    if (nNewSize <= 0) {
        m_items.clear();
        return;
    }
    const auto newSize = static_cast<std::size_t>(nNewSize);
    if (newSize > m_items.size()) {
        GrowTo(m_items, newSize);
    } else {
        m_items.resize(newSize);
    }
}

CObject* CObArray::GetAt(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= GetSize()) return nullptr;
    return m_items[static_cast<std::size_t>(nIndex)];
}

void CObArray::SetAt(INT_PTR nIndex, CObject* pObject) {
    if (nIndex < 0 || nIndex >= GetSize()) return;
    m_items[static_cast<std::size_t>(nIndex)] = pObject;
}

void CObArray::SetAtGrow(INT_PTR nIndex, CObject* pObject) {
    if (nIndex < 0) return;
    const auto index = static_cast<std::size_t>(nIndex);
    if (index >= m_items.size()) GrowTo(m_items, index + 1);
    m_items[index] = pObject;
}

INT_PTR CObArray::Add(CObject* pObject) {
    const std::size_t index = m_items.size();
    GrowTo(m_items, index + 1);
    m_items[index] = pObject;
    return static_cast<INT_PTR>(index);
}
