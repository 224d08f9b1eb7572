#include "platform/com/AutomationText.h"

#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace zplat {

namespace {

// The characters of the bytes 0x80-0x9F, where the code page departs from Latin-1. The five
// undefined bytes keep the control character of the same number, both ways.
constexpr std::array<char16_t, 32> kHighBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

constexpr char kReplacement = '?';

char16_t UnicodeOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighBlock[byte - 0x80];
    return byte;
}

// The byte of a character, or the replacement when the code page has none.
char ByteOf(char16_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<char>(ch);
    for (std::size_t i = 0; i < kHighBlock.size(); ++i) {
        if (kHighBlock[i] == ch) return static_cast<char>(0x80 + i);
    }
    return kReplacement;
}

bool IsHighSurrogate(char16_t ch) {
    return ch >= 0xD800 && ch <= 0xDBFF;
}

bool IsLowSurrogate(char16_t ch) {
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

}  // namespace

CString AnsiFromBstr(BSTR bstr) {
    const UINT cch = SysStringLen(bstr);
    std::string text;
    text.reserve(cch);
    for (UINT i = 0; i < cch && bstr[i] != 0; ++i) {
        const char16_t ch = bstr[i];
        if (IsHighSurrogate(ch) && i + 1 < cch && IsLowSurrogate(bstr[i + 1])) {
            // A character beyond the 16-bit range: none of them is in the code page.
            text += kReplacement;
            ++i;
            continue;
        }
        text += ByteOf(ch);
    }
    return CString(std::string_view(text));
}

BSTR BstrFromAnsi(const char* psz) {
    const std::size_t length = psz != nullptr ? std::strlen(psz) : 0;
    // Longer than any BSTR can be: rather no text than a cut one.
    if (length > std::numeric_limits<UINT>::max()) return nullptr;
    return BstrFromAnsi(psz, static_cast<UINT>(length));
}

BSTR BstrFromAnsi(const char* pch, UINT cch) {
    UINT length = 0;
    if (pch != nullptr) {
        const void* zero = std::memchr(pch, 0, cch);
        length = zero != nullptr ? static_cast<UINT>(static_cast<const char*>(zero) - pch) : cch;
    }
    BSTR bstr = SysAllocStringLen(nullptr, length);
    if (bstr == nullptr) return nullptr;
    for (UINT i = 0; i < length; ++i) bstr[i] = UnicodeOf(static_cast<unsigned char>(pch[i]));
    return bstr;
}

}  // namespace zplat
