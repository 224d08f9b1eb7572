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
    // In a map too large for the processor's caches, starts fetching what a look-up of the key
    // will read, so that a look-up made a little later does not wait for memory. False, doing
    // nothing, while the map is small enough for that to pay nothing. It never changes the map.
    bool Prefetch(const CString& key) const;

    // Enters or replaces the value under the key. A new key may throw CMemoryException, and
    // then the map is unchanged.
    void SetAt(const char* key, CObject* newValue);
    // The value under the key, entered as null first when the key is new (one look-up for both).
    // A new key may throw CMemoryException, and then the map is unchanged. The reference stays
    // valid until the next change of the map.
    CObject*& operator[](const char* key);
    CObject*& operator[](const CString& key) { return ValueOf(key.View()); }
    BOOL RemoveKey(const char* key);
    void RemoveAll();

    // Iteration in the order the keys were entered (a removal moves the last key into the
    // removed one's place), stable while the map is not changed.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, CObject*& rValue) const;

private:
    // Entries lie densely in the order they came, their keys back to back in one byte store; an
    // open-addressed index of (hash tag, entry) slots finds them. A probe reads the index only,
    // and an entry's key only when the tag matches, so large maps cost about one cache miss per
    // look-up. Nothing here owns anything, so the entries move with plain copies.
    struct Entry {
        CObject* pValue;
        std::uint32_t nKeyOffset;  // into m_keys
        std::uint32_t nKeyLength;
        std::uint64_t nHash;
    };
    static constexpr std::uint64_t kFree = ~std::uint64_t{0};  // an index slot holding no entry
    static constexpr std::uint32_t kMaxEntries = 0xFFFFFFFFu;
    static constexpr std::size_t kPrefetchFromSlots = std::size_t{1} << 16;  // an index of 512 KiB

    static std::uint64_t HashOf(std::string_view key);
    static std::uint64_t SlotOf(std::uint32_t nEntry, std::uint64_t nHash) {
        return (nHash & 0xFFFFFFFF00000000ull) | nEntry;
    }
    std::string_view KeyAt(const Entry& entry) const {
        return std::string_view(m_keys.data() + entry.nKeyOffset, entry.nKeyLength);
    }
    // The index slot of the key, or the free slot where it would go.
    std::size_t Probe(std::string_view key, std::uint64_t nHash) const;
    CObject*& ValueOf(std::string_view key);
    // Enters a new key (known to be absent) whose free slot Probe gave; may throw
    // CMemoryException, leaving the map as it was.
    Entry& Insert(std::string_view key, std::uint64_t nHash, std::size_t nSlot);
    void Rebuild(std::size_t nSlots);
    // Drops the bytes of removed keys once they outweigh the live ones.
    void CompactKeys();

    std::vector<Entry> m_entries;
    std::vector<char> m_keys;
    std::size_t m_nDeadKeyBytes = 0;     // bytes in m_keys of keys removed since
    std::vector<std::uint64_t> m_index;  // a power of two in size, or empty
    std::size_t m_nCount = 0;
};
