#include "platform/com/AutomationText.h"

#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Cp1252.h"

namespace zplat {

namespace {

constexpr char kReplacement = '?';

// The byte of a character, or the replacement when the code page has none.
char ByteOf(char16_t ch) {
    const std::optional<unsigned char> byte = Cp1252Byte(ch);
    return byte ? static_cast<char>(*byte) : kReplacement;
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
    for (UINT i = 0; i < length; ++i) bstr[i] = Cp1252Unicode(static_cast<unsigned char>(pch[i]));
    return bstr;
}

}  // namespace zplat
