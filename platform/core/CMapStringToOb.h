// CMapStringToOb: a map from byte-string keys to CObject pointers. Keys are compared exactly,
// byte for byte; the empty key is a valid key. The map never owns its values.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/KeyHash.h"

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
    // The same with the key's hash, zplat::HashKey(key), already known (zplat::UpperCaseAndHashKey
    // gives it while it upper-cases a name).
    [[gnu::always_inline]] BOOL Lookup(std::string_view key, std::uint64_t nHash, CObject*& rValue) const {
        if (m_nCount == 0) return FALSE;
        const Entry* pEntry = Walk(
            key, nHash, [](std::size_t, const Entry* pFound) { return pFound; },
            [](std::size_t) { return static_cast<const Entry*>(nullptr); });
        if (pEntry == nullptr) return FALSE;
        rValue = pEntry->pValue;
        return TRUE;
    }
    // In a map too large for the processor's caches, starts fetching what a look-up of the key
    // will read, so that a look-up made a little later does not wait for memory. False, doing
    // nothing, while the map is small enough for that to pay nothing. It never changes the map.
    bool Prefetch(const CString& key) const { return Prefetch(zplat::HashKey(key.View())); }
    bool Prefetch(std::uint64_t nHash) const;

    // Enters or replaces the value under the key. A new key may throw CMemoryException, and
    // then the map is unchanged.
    void SetAt(const char* key, CObject* newValue);
    // The value under the key, entered as null first when the key is new (one look-up for both).
    // A new key may throw CMemoryException, and then the map is unchanged. The reference stays
    // valid until the next change of the map.
    CObject*& operator[](const char* key);
    CObject*& operator[](const CString& key) { return ValueOf(key.View(), zplat::HashKey(key.View())); }
    // The same with the key's hash, zplat::HashKey(key), already known.
    CObject*& ValueOf(std::string_view key, std::uint64_t nHash);
    // The same, also giving the map's own copy of the key: zero-terminated, and its bytes never
    // move while the key stays in the map (until it is removed or the map is emptied), so a
    // value may keep pointing at it instead of holding a copy of its own.
    CObject*& ValueOf(std::string_view key, std::uint64_t nHash, const char*& rpszStoredKey);
    // Makes room for nCount keys in all, so that entering that many never grows the index again.
    // May throw CMemoryException, and then the map is unchanged. A smaller count does nothing.
    void Reserve(std::size_t nCount);
    BOOL RemoveKey(const char* key);
    void RemoveAll();

    // Iteration in the order the keys were entered (a removal moves the last key into the
    // removed one's place), stable while the map is not changed.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, CObject*& rValue) const;

private:
    // Entries lie densely in the order they came, their keys back to back in blocks of 64 KiB,
    // each followed by a zero byte (a key too long for a block gets one of its own), so the key
    // store never moves or over-reserves. A stored key's bytes stay where they are until the
    // map is emptied; a removed key's bytes stay unused until then (the registry removes a key
    // only when the variable made for it could not be created). An open-addressed index of (hash tag, entry)
    // slots finds them; a slot's home is taken from its tag, so growing or shifting the index never reads a
    // key. A probe reads the index only, and an entry's key only when the tag matches, so large maps cost
    // about one cache miss per look-up. Nothing here owns anything, so the entries move with
    // plain copies.
    struct Entry {
        CObject* pValue;
        std::uint32_t nKeyOffset;  // block << 16 | offset in the block
        std::uint32_t nKeyLength;
    };
    static constexpr std::uint64_t kFree = ~std::uint64_t{0};  // an index slot holding no entry
    static constexpr std::uint32_t kMaxEntries = std::uint32_t{1} << 31;
    static constexpr std::size_t kPrefetchFromSlots = std::size_t{1} << 16;  // an index of 512 KiB
    static constexpr std::size_t kKeyBlockShift = 16;
    static constexpr std::size_t kKeyBlock = std::size_t{1} << kKeyBlockShift;

    static std::uint64_t SlotOf(std::uint32_t nEntry, std::uint64_t nHash) {
        return (nHash & 0xFFFFFFFF00000000ull) | nEntry;
    }
    // Where the probe for a hash (or for the slot that holds it) starts.
    std::size_t HomeOf(std::uint64_t nHashOrSlot) const { return HomeIn(nHashOrSlot, m_index.size()); }
    // The tag scaled onto the slots, so the index may have any size.
    static std::size_t HomeIn(std::uint64_t nHashOrSlot, std::size_t nSlots) {
        return static_cast<std::size_t>(((nHashOrSlot >> 32) * static_cast<std::uint64_t>(nSlots)) >> 32);
    }
    static std::size_t NextSlot(std::size_t i, std::size_t nSlots) { return i + 1 == nSlots ? 0 : i + 1; }
    // The first block's address is kept beside the list, so that the keys of a map of up to a
    // block's worth (and a large map's first ones) are reached without reading the list.
    const char* KeyBytes(const Entry& entry) const {
        if (entry.nKeyLength == 0) return "";  // the empty key takes no block
        if (entry.nKeyOffset < kKeyBlock) [[likely]]
            return m_pFirstKeyBlock + entry.nKeyOffset;
        return m_keyBlocks[entry.nKeyOffset >> kKeyBlockShift].get() + (entry.nKeyOffset & (kKeyBlock - 1));
    }
    std::string_view KeyAt(const Entry& entry) const {
        return std::string_view(KeyBytes(entry), entry.nKeyLength);
    }
    // The index slot of the key, or the free slot where it would go.
    std::size_t Probe(std::string_view key, std::uint64_t nHash) const {
        return Walk(
            key, nHash, [](std::size_t i, const Entry*) { return i; }, [](std::size_t i) { return i; });
    }
    // The probe of a key: found(slot, entry) for the slot that holds it, or free(slot) for the
    // first free slot from its home, where it would go. Inline, so a look-up makes no call and
    // hands on the entry it compared. The slots are read a group at a time while the group lies
    // before the index's end, telling which are free and which carry the key's tag without a
    // branch per slot (so a probe of a few slots costs no mispredicted loop exit); a key is read
    // only where the tag matches. A key always lies before the first free slot from its home, so
    // a tagged slot past that one never holds it, and is compared all the same only because
    // sorting it out would cost every probe more than the one comparison in four billion costs.
    template <class Found, class Free>
    [[gnu::always_inline]] auto Walk(std::string_view key, std::uint64_t nHash, Found found, Free free) const
        -> decltype(free(0)) {
        constexpr std::size_t kGroup = 4;
        const std::size_t nSlots = m_index.size();
        const std::uint64_t* pIndex = m_index.data();
        const auto nTag = static_cast<std::uint32_t>(nHash >> 32);
        std::size_t i = HomeOf(nHash);
        for (;;) {
            if (i + kGroup <= nSlots) {
                unsigned nFree = 0;
                unsigned nTagged = 0;
                for (std::size_t k = 0; k < kGroup; ++k) {
                    const std::uint64_t nSlot = pIndex[i + k];
                    nFree |= static_cast<unsigned>(nSlot == kFree) << k;
                    nTagged |= static_cast<unsigned>(static_cast<std::uint32_t>(nSlot >> 32) == nTag) << k;
                }
                for (unsigned nCandidates = nTagged & ~nFree; nCandidates != 0;
                     nCandidates &= nCandidates - 1) {
                    const std::size_t j = i + static_cast<std::size_t>(__builtin_ctz(nCandidates));
                    if (const Entry* pEntry = EntryWithKey(pIndex[j], key)) return found(j, pEntry);
                }
                if (nFree != 0) return free(i + static_cast<std::size_t>(__builtin_ctz(nFree)));
                i += kGroup;
                if (i == nSlots) i = 0;
            } else {
                const std::uint64_t nSlot = pIndex[i];
                if (nSlot == kFree) return free(i);
                if (static_cast<std::uint32_t>(nSlot >> 32) == nTag)
                    if (const Entry* pEntry = EntryWithKey(nSlot, key)) return found(i, pEntry);
                i = NextSlot(i, nSlots);
            }
        }
    }
    // The entry of an index slot (not free) when it has the key, or null.
    [[gnu::always_inline]] const Entry* EntryWithKey(std::uint64_t nSlot, std::string_view key) const {
        const Entry& entry = m_entries[static_cast<std::uint32_t>(nSlot)];
        const std::string_view stored = KeyAt(entry);
        return stored.size() == key.size() && SameBytes(stored.data(), key.data(), key.size()) ? &entry
                                                                                               : nullptr;
    }
    // Whether the n bytes at p and q are the same, compared a word at a time (the last word
    // overlapping the one before it) without reading outside either.
    static bool SameBytes(const char* p, const char* q, std::size_t n) {
        if (n >= 8) {
            for (std::size_t i = 0; i + 8 < n; i += 8)
                if (zplat::keyhash::Word(p + i) != zplat::keyhash::Word(q + i)) return false;
            return zplat::keyhash::Word(p + n - 8) == zplat::keyhash::Word(q + n - 8);
        }
        if (n >= 4) return (Word4(p) ^ Word4(q)) == 0 && (Word4(p + n - 4) ^ Word4(q + n - 4)) == 0;
        if (n == 0) return true;
        // One to three bytes: the first, the middle and the last.
        return p[0] == q[0] && p[n / 2] == q[n / 2] && p[n - 1] == q[n - 1];
    }
    static std::uint32_t Word4(const char* p) {
        std::uint32_t nWord;
        std::memcpy(&nWord, p, 4);
        return nWord;
    }
    // Enters a new key (known to be absent) whose free slot Probe gave; may throw
    // CMemoryException, leaving the map as it was.
    Entry& Insert(std::string_view key, std::uint64_t nHash, std::size_t nSlot);
    void Rebuild(std::size_t nSlots);
    // The index size that keeps nCount keys at most two thirds full: the present size grown by
    // half or a third at a time (so it stays 2^k or 3 * 2^(k-1), at least four ninths full).
    std::size_t SlotsFor(std::size_t nCount) const;
    // Room for a key of that length and its zero byte: its offset once stored. May throw
    // CMemoryException.
    std::uint32_t ReserveKey(std::size_t nLength);
    void StoreKeyAt(std::uint32_t nOffset, std::string_view key);

    // The entries in blocks of 4096 (the first one grows up to that), so a large map never
    // moves them or reserves far beyond what it holds. Entries are plain data. The first block's
    // address is kept beside the list, so that an entry in it is reached without reading the
    // list first (one dependent read less for every look-up in a map of up to 4096 keys).
    class EntryStore {
    public:
        static constexpr std::size_t kShift = 12;
        static constexpr std::size_t kBlock = std::size_t{1} << kShift;
        std::size_t size() const { return m_nSize; }
        Entry& operator[](std::size_t i) { return const_cast<Entry&>(std::as_const(*this)[i]); }
        const Entry& operator[](std::size_t i) const {
            if (i < kBlock) [[likely]]
                return m_pFirst[i];
            return m_blocks[i >> kShift][i & (kBlock - 1)];
        }
        Entry& back() { return (*this)[m_nSize - 1]; }
        // Room for one more; may throw std::bad_alloc, leaving the entries as they were.
        void ReserveOne();
        // Makes the first block large enough for nCount entries (a whole block at most) and the
        // list of blocks long enough for all of them, so that they come without copies. May
        // throw std::bad_alloc, leaving the entries as they were.
        void Reserve(std::size_t nCount);
        void push_back(const Entry& entry) { (*this)[m_nSize++] = entry; }  // after ReserveOne
        void pop_back() { --m_nSize; }
        void clear() {
            std::vector<std::unique_ptr<Entry[]>>().swap(m_blocks);
            m_pFirst = nullptr;
            m_nFirstCapacity = 0;
            m_nSize = 0;
        }

    private:
        // Moves the entries into a first block of nCapacity (above what it holds); may throw
        // std::bad_alloc, leaving the entries as they were.
        void GrowFirstBlock(std::size_t nCapacity);

        std::vector<std::unique_ptr<Entry[]>> m_blocks;
        Entry* m_pFirst = nullptr;         // m_blocks[0], or null
        std::size_t m_nFirstCapacity = 0;  // entries the first block holds
        std::size_t m_nSize = 0;
    };

    EntryStore m_entries;
    std::vector<std::unique_ptr<char[]>> m_keyBlocks;
    const char* m_pFirstKeyBlock = nullptr;    // m_keyBlocks[0], or null
    std::size_t m_nOpenBlock = 0;              // the block that small keys go on filling
    std::size_t m_nOpenBlockUsed = kKeyBlock;  // bytes used in it (full: no open block yet)
    std::vector<std::uint64_t> m_index;        // 2^k or 3 * 2^(k-1) slots, at most two thirds full; or empty
    std::size_t m_nCount = 0;
};
