#include "platform/core/CMapStringToOb.h"

#include <new>

#include "platform/core/AllocationFaults.h"
#include "platform/core/MemoryException.h"

namespace {

std::string_view KeyOf(const char* key) {
    return key != nullptr ? std::string_view(key) : std::string_view();
}

}  // namespace

BOOL CMapStringToOb::Lookup(const char* key, CObject*& rValue) const {
    return Lookup(KeyOf(key), rValue);
}

BOOL CMapStringToOb::Lookup(const CString& key, CObject*& rValue) const {
    return Lookup(key.View(), rValue);
}

BOOL CMapStringToOb::Lookup(std::string_view key, CObject*& rValue) const {
    const auto it = m_map.find(key);
    if (it == m_map.end()) return FALSE;
    rValue = it->second;
    return TRUE;
}

void CMapStringToOb::SetAt(const char* key, CObject* newValue) {
    const std::string_view keyText = KeyOf(key);
    const auto it = m_map.find(keyText);
    if (it != m_map.end()) {
        it->second = newValue;
        return;
    }
    if (zplat::ShouldFailAllocation(zplat::AllocSite::Collection)) AfxThrowMemoryException();
    try {
        m_map.emplace(std::string(keyText), newValue);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

BOOL CMapStringToOb::RemoveKey(const char* key) {
    const auto it = m_map.find(KeyOf(key));
    if (it == m_map.end()) return FALSE;
    m_map.erase(it);
    return TRUE;
}

// A position is the address of an entry; the next entry is found by its key. Entries of an
// unordered_map stay where they are while the map is not changed.
POSITION CMapStringToOb::GetStartPosition() const {
    if (m_map.empty()) return nullptr;
    return reinterpret_cast<POSITION>(const_cast<Map::value_type*>(&*m_map.begin()));
}

void CMapStringToOb::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CObject*& rValue) const {
    if (rNextPosition == nullptr) return;
    const auto* entry = reinterpret_cast<const Map::value_type*>(rNextPosition);
    CString key(std::string_view(entry->first));
    auto next = m_map.find(std::string_view(entry->first));
    if (next != m_map.end()) ++next;
    rValue = entry->second;
    rKey = std::move(key);
    rNextPosition =
        next == m_map.end() ? nullptr : reinterpret_cast<POSITION>(const_cast<Map::value_type*>(&*next));
}
