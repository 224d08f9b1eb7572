// ZARN_CompactName: a variable's name in 9 bytes, as a pointer to zero-terminated text. The text
// is either the name's own heap copy or, for a variable that a registry holds under its name,
// the registry's own copy of its key (CMapStringToOb::ValueOf gives it): then the name is
// stored once, and the registry keeps those bytes in place for as long as the variable lives.
// It never changes once set.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>

namespace zarn {

class ZARN_CompactName {
public:
    // A name kept elsewhere: pszText stays valid and unchanged for as long as this name lives.
    struct Borrowed {
        const char* pszText;
    };

    // Its own copy of the text up to its first zero byte. Throws std::bad_alloc when the heap
    // has no room.
    explicit ZARN_CompactName(std::string_view name) {
        const std::size_t nLength = std::min(name.size(), name.find('\0'));
        char* pHeap = new char[nLength + 1];
        std::memcpy(pHeap, name.data(), nLength);
        pHeap[nLength] = '\0';
        Set(pHeap, true);
    }
    explicit ZARN_CompactName(Borrowed borrowed) noexcept { Set(borrowed.pszText, false); }
    ~ZARN_CompactName() {
        if (m_bOwned) delete[] Text();
    }
    ZARN_CompactName(const ZARN_CompactName&) = delete;
    ZARN_CompactName& operator=(const ZARN_CompactName&) = delete;

    const char* c_str() const { return Text(); }
    std::string_view View() const { return std::string_view(Text()); }
    // True when the text is the name's own copy, false when it is kept elsewhere.
    bool IsOwnCopy() const { return m_bOwned; }

private:
    // The pointer's bytes, so that the name needs no alignment and fills a gap of its class.
    void Set(const char* psz, bool bOwned) {
        std::memcpy(m_abText, &psz, sizeof psz);
        m_bOwned = bOwned;
    }
    char* Text() const {
        char* p = nullptr;
        std::memcpy(&p, m_abText, sizeof p);
        return p;
    }

    unsigned char m_abText[sizeof(char*)];
    bool m_bOwned;
};

static_assert(sizeof(ZARN_CompactName) == 9 && alignof(ZARN_CompactName) == 1);

}  // namespace zarn
