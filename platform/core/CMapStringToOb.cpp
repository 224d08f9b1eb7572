#include "platform/core/CMapStringToOb.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "platform/core/AllocationFaults.h"
#include "platform/core/MemoryException.h"

namespace {

std::string_view KeyOf(const char* key) {
    return key != nullptr ? std::string_view(key) : std::string_view();
}

constexpr std::size_t kFirstSlots = 16;

// A position is an entry index plus one, so that null ends the iteration.
POSITION ToPosition(std::size_t nIndex) {
    return reinterpret_cast<POSITION>(nIndex + 1);
}
std::size_t FromPosition(POSITION pos) {
    return reinterpret_cast<std::uintptr_t>(pos) - 1;
}

}  // namespace

void CMapStringToOb::EntryStore::ReserveOne() {
    if (m_nSize < m_nFirstCapacity || (m_nSize >= kBlock && (m_nSize & (kBlock - 1)) != 0)) return;
    if (m_nSize < kBlock) {
        // The first block doubles until it is a whole block.
        GrowFirstBlock(m_nFirstCapacity == 0 ? 16 : m_nFirstCapacity * 2);
        return;
    }
    m_blocks.reserve(m_blocks.size() + 1);
    m_blocks.emplace_back(new Entry[kBlock]);
}

void CMapStringToOb::EntryStore::Reserve(std::size_t nCount) {
    m_blocks.reserve((nCount + kBlock - 1) >> kShift);
    // The first block stays a power of two up to a whole block, as ReserveOne doubles it.
    const std::size_t nFirst = std::bit_ceil(std::min(nCount, kBlock));
    if (nFirst > m_nFirstCapacity) GrowFirstBlock(nFirst);
}

void CMapStringToOb::EntryStore::GrowFirstBlock(std::size_t nCapacity) {
    std::unique_ptr<Entry[]> pFirst(new Entry[nCapacity]);
    if (m_nSize > 0) std::memcpy(pFirst.get(), m_blocks[0].get(), m_nSize * sizeof(Entry));
    if (m_blocks.empty()) m_blocks.emplace_back();
    m_blocks[0] = std::move(pFirst);
    m_pFirst = m_blocks[0].get();
    m_nFirstCapacity = nCapacity;
}

BOOL CMapStringToOb::Lookup(const char* key, CObject*& rValue) const {
    return Lookup(KeyOf(key), rValue);
}

BOOL CMapStringToOb::Lookup(std::string_view key, CObject*& rValue) const {
    return Lookup(key, zplat::HashKey(key), rValue);
}

bool CMapStringToOb::Prefetch(std::uint64_t nHash) const {
    if (m_index.size() < kPrefetchFromSlots) return false;
    __builtin_prefetch(&m_index[HomeOf(nHash)]);
    return true;
}

void CMapStringToOb::Rebuild(std::size_t nSlots) {
    std::vector<std::uint64_t> index;
    try {
        index.assign(nSlots, kFree);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    for (const std::uint64_t nSlot : m_index) {
        if (nSlot == kFree) continue;
        std::size_t i = HomeIn(nSlot, nSlots);
        while (index[i] != kFree) i = NextSlot(i, nSlots);
        index[i] = nSlot;
    }
    m_index.swap(index);
}

std::uint32_t CMapStringToOb::ReserveKey(std::size_t nLength) {
    if (nLength == 0) return 0;
    // A key of more than a quarter block gets a block of its own; smaller ones fill the open one.
    const std::size_t nBytes = nLength + 1;  // with its zero byte
    const bool bOwnBlock = nBytes > kKeyBlock / 4;
    if (!bOwnBlock && m_nOpenBlockUsed + nBytes <= kKeyBlock)
        return static_cast<std::uint32_t>((m_nOpenBlock << kKeyBlockShift) | m_nOpenBlockUsed);
    if (m_keyBlocks.size() >= (std::size_t{1} << (32 - kKeyBlockShift))) AfxThrowMemoryException();
    try {
        m_keyBlocks.reserve(m_keyBlocks.size() + 1);
        m_keyBlocks.push_back(std::unique_ptr<char[]>(new char[bOwnBlock ? nBytes : kKeyBlock]));
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    const std::size_t nBlock = m_keyBlocks.size() - 1;
    if (nBlock == 0) m_pFirstKeyBlock = m_keyBlocks[0].get();
    if (!bOwnBlock) {
        m_nOpenBlock = nBlock;
        m_nOpenBlockUsed = 0;
    }
    return static_cast<std::uint32_t>(nBlock << kKeyBlockShift);
}

// Where ReserveKey for the same length made room.
void CMapStringToOb::StoreKeyAt(std::uint32_t nOffset, std::string_view key) {
    if (key.empty()) return;
    char* pTo = m_keyBlocks[nOffset >> kKeyBlockShift].get() + (nOffset & (kKeyBlock - 1));
    std::memcpy(pTo, key.data(), key.size());
    pTo[key.size()] = '\0';
    if ((nOffset >> kKeyBlockShift) == m_nOpenBlock && key.size() + 1 <= kKeyBlock / 4)
        m_nOpenBlockUsed += key.size() + 1;
}

CMapStringToOb::Entry& CMapStringToOb::Insert(std::string_view key, std::uint64_t nHash, std::size_t nSlot) {
    if (zplat::ShouldFailAllocation(zplat::AllocSite::Collection) || m_nCount + 1 >= kMaxEntries ||
        key.size() > 0xFFFFFFFFu)
        AfxThrowMemoryException();
    // Everything that can fail comes before the first change (a key block made ready and then
    // left unused changes nothing a caller sees).
    try {
        m_entries.ReserveOne();
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    const std::uint32_t nOffset = ReserveKey(key.size());
    // The index stays at most two thirds full, so probes stay short; growing by half or a third
    // at a time keeps it at least four ninths full.
    if ((m_nCount + 1) * 3 > m_index.size() * 2) {
        Rebuild(SlotsFor(m_nCount + 1));
        nSlot = Probe(key, nHash);
    }
    const auto nEntry = static_cast<std::uint32_t>(m_entries.size());
    m_index[nSlot] = SlotOf(nEntry, nHash);
    StoreKeyAt(nOffset, key);
    m_entries.push_back(Entry{nullptr, nOffset, static_cast<std::uint32_t>(key.size())});
    ++m_nCount;
    return m_entries.back();
}

std::size_t CMapStringToOb::SlotsFor(std::size_t nCount) const {
    std::size_t nSlots = m_index.empty() ? kFirstSlots : m_index.size();
    while (nCount * 3 > nSlots * 2) nSlots = (nSlots & (nSlots - 1)) == 0 ? nSlots / 2 * 3 : nSlots / 3 * 4;
    return nSlots;
}

void CMapStringToOb::Reserve(std::size_t nCount) {
    if (nCount * 3 <= m_index.size() * 2) return;
    if (nCount >= kMaxEntries) AfxThrowMemoryException();
    try {
        m_entries.Reserve(nCount);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    Rebuild(SlotsFor(nCount));
}

void CMapStringToOb::SetAt(const char* key, CObject* newValue) {
    (*this)[key] = newValue;
}

CObject*& CMapStringToOb::operator[](const char* key) {
    const std::string_view keyText = KeyOf(key);
    return ValueOf(keyText, zplat::HashKey(keyText));
}

CObject*& CMapStringToOb::ValueOf(std::string_view key, std::uint64_t nHash) {
    const char* pszStoredKey = nullptr;
    return ValueOf(key, nHash, pszStoredKey);
}

CObject*& CMapStringToOb::ValueOf(std::string_view key, std::uint64_t nHash, const char*& rpszStoredKey) {
    std::size_t nSlot = 0;
    if (!m_index.empty()) {
        nSlot = Probe(key, nHash);
        const std::uint64_t nFound = m_index[nSlot];
        if (nFound != kFree) {  // never fails
            Entry& entry = m_entries[static_cast<std::uint32_t>(nFound)];
            rpszStoredKey = KeyBytes(entry);
            return entry.pValue;
        }
    }
    Entry& entry = Insert(key, nHash, nSlot);
    rpszStoredKey = KeyBytes(entry);
    return entry.pValue;
}

BOOL CMapStringToOb::RemoveKey(const char* key) {
    if (m_nCount == 0) return FALSE;
    const std::string_view keyText = KeyOf(key);
    std::size_t i = Probe(keyText, zplat::HashKey(keyText));
    if (m_index[i] == kFree) return FALSE;
    const auto nRemoved = static_cast<std::uint32_t>(m_index[i]);

    // Backward shift: later slots of the same run move up, so no probe ever stops early.
    const std::size_t nSlots = m_index.size();
    for (std::size_t j = NextSlot(i, nSlots); m_index[j] != kFree; j = NextSlot(j, nSlots)) {
        const std::size_t nHome = HomeOf(m_index[j]);
        // Slot j may fill the hole at i when its home lies cyclically outside (i, j].
        const bool bCanMove = i <= j ? (nHome <= i || nHome > j) : (nHome <= i && nHome > j);
        if (bCanMove) {
            m_index[i] = m_index[j];
            i = j;
        }
    }
    m_index[i] = kFree;

    // The last entry takes the removed one's place; its index slot follows it.
    const auto nLast = static_cast<std::uint32_t>(m_entries.size() - 1);
    if (nRemoved != nLast) {
        const Entry& last = m_entries[nLast];
        const std::uint64_t nLastHash = zplat::HashKey(KeyAt(last));
        std::size_t k = HomeOf(nLastHash);
        while (static_cast<std::uint32_t>(m_index[k]) != nLast) k = NextSlot(k, nSlots);
        m_index[k] = SlotOf(nRemoved, nLastHash);
        m_entries[nRemoved] = last;
    }
    m_entries.pop_back();
    --m_nCount;
    // The last key gone: the bytes of the removed ones go with the rest.
    if (m_nCount == 0) RemoveAll();
    return TRUE;
}

void CMapStringToOb::RemoveAll() {
    m_entries.clear();
    std::vector<std::unique_ptr<char[]>>().swap(m_keyBlocks);
    m_pFirstKeyBlock = nullptr;
    std::vector<std::uint64_t>().swap(m_index);
    m_nOpenBlock = 0;
    m_nOpenBlockUsed = kKeyBlock;
    m_nCount = 0;
}

POSITION CMapStringToOb::GetStartPosition() const {
    return m_nCount == 0 ? nullptr : ToPosition(0);
}

void CMapStringToOb::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CObject*& rValue) const {
    if (rNextPosition == nullptr) return;
    const std::size_t nIndex = FromPosition(rNextPosition);
    if (nIndex >= m_entries.size()) {
        rNextPosition = nullptr;  // a position from before a change: nothing more
        return;
    }
    rKey = CString(KeyAt(m_entries[nIndex]));
    rValue = m_entries[nIndex].pValue;
    rNextPosition = nIndex + 1 < m_entries.size() ? ToPosition(nIndex + 1) : nullptr;
}
