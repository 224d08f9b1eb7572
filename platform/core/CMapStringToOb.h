// CMapStringToOb: a map from byte-string keys to CObject pointers. Keys are compared exactly,
// byte for byte; the empty key is a valid key. The map never owns its values.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/CObject.h"
#include "platform/core/CString.h"

class CMapStringToOb : public CObject {
public:
    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_nCount); }
    INT_PTR GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_nCount == 0; }

    // TRUE and the value when the key is present; FALSE and rValue untouched otherwise.
    // A look-up allocates nothing.
    BOOL Lookup(const char* key, CObject*& rValue) const;
    BOOL Lookup(const CString& key, CObject*& rValue) const { return Lookup(key.View(), rValue); }
    BOOL Lookup(std::string_view key, CObject*& rValue) const;

    // Enters or replaces the value under the key. A new key may throw CMemoryException, and
    // then the map is unchanged.
    void SetAt(const char* key, CObject* newValue);
    // The value under the key, entered as null first when the key is new (one look-up for both).
    // A new key may throw CMemoryException, and then the map is unchanged.
    CObject*& operator[](const char* key);
    BOOL RemoveKey(const char* key);
    void RemoveAll();

    // Iteration in the order the keys were entered (a removal moves the last key into the
    // removed one's place), stable while the map is not changed.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, CObject*& rValue) const;

private:
    // Entries lie densely in the order they came; an open-addressed index of (hash, entry)
    // pairs finds them. A probe touches the small index and, mostly, one entry. An index slot
    // holding kFree is free.
    struct Entry {
        CString strKey;
        CObject* pValue;
        std::uint64_t nHash;
    };
    static constexpr std::uint32_t kFree = 0xFFFFFFFFu;

    static std::uint64_t HashOf(std::string_view key);
    // The index slot of the key, or the free slot where it would go.
    std::size_t Probe(std::string_view key, std::uint64_t nHash) const;
    // Enters a new key (known to be absent); may throw CMemoryException, leaving the map as it was.
    Entry& Insert(std::string_view key, std::uint64_t nHash);
    void Rebuild(std::size_t nSlots);

    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_index;  // a power of two in size, or empty
    std::size_t m_nCount = 0;
};
