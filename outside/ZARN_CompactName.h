// ZARN_CompactName: a variable's name in 22 bytes. Names of up to 21 bytes (the usual 15 to 20
// of a description) live inside it; a longer one is one heap block. It never changes once set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

namespace zarn {

class ZARN_CompactName {
public:
    static constexpr std::size_t kInline = 21;

    // Throws std::bad_alloc for a long name when the heap has no room.
    explicit ZARN_CompactName(std::string_view name) {
        if (name.size() <= kInline) {
            std::memset(m_ab, 0, sizeof m_ab);
            std::memcpy(m_ab, name.data(), name.size());
            return;
        }
        char* pHeap = new char[name.size() + 1];
        std::memcpy(pHeap, name.data(), name.size());
        pHeap[name.size()] = '\0';
        const auto nLength = static_cast<std::uint64_t>(name.size());
        std::memcpy(m_ab, &pHeap, sizeof pHeap);
        std::memcpy(m_ab + sizeof pHeap, &nLength, sizeof nLength);
        m_ab[kTagIndex] = kHeapTag;
    }
    ~ZARN_CompactName() {
        if (IsOnHeap()) delete[] HeapText();
    }
    ZARN_CompactName(const ZARN_CompactName&) = delete;
    ZARN_CompactName& operator=(const ZARN_CompactName&) = delete;

    // Zero-terminated.
    const char* c_str() const { return IsOnHeap() ? HeapText() : reinterpret_cast<const char*>(m_ab); }
    std::string_view View() const {
        if (!IsOnHeap()) return std::string_view(reinterpret_cast<const char*>(m_ab));
        std::uint64_t nLength = 0;
        std::memcpy(&nLength, m_ab + sizeof(char*), sizeof nLength);
        return std::string_view(HeapText(), static_cast<std::size_t>(nLength));
    }

private:
    // An inline name ends at its zero byte, so the last byte is 0 whenever the name is inline.
    static constexpr std::size_t kTagIndex = kInline;
    static constexpr unsigned char kHeapTag = 0xFF;

    bool IsOnHeap() const { return m_ab[kTagIndex] == kHeapTag; }
    char* HeapText() const {
        char* p = nullptr;
        std::memcpy(&p, m_ab, sizeof p);
        return p;
    }

    unsigned char m_ab[kInline + 1];
};

static_assert(sizeof(ZARN_CompactName) == 22 && alignof(ZARN_CompactName) == 1);

}  // namespace zarn
