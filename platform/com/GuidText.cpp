/*
 * Converts GUIDs to and from the 38-character braced text, in wide characters for the COM
 * functions and in narrow ones for the zplat functions. Both widths share Format and Parse, which
 * work on the 16 bytes in reading order, so one table of positions serves writing and reading. The
 * wide functions add the null checks, the terminating zero and the HRESULTs.
 */
#include "platform/com/GuidText.h"

#include <array>
#include <cstring>

#include "platform/com/TaskMemory.h"

namespace {

// Where the 32 hex digits sit in the braced form, in the order of the GUID's bytes as the text
// reads them: Data1 (8 digits), Data2 (4), Data3 (4), then the 8 bytes of Data4.
constexpr std::size_t kTextLength = kGuidTextSize - 1;
// The index of each byte's first digit; its second digit follows directly. The fifth byte, the
// high half of Data2, sits at 10 and not 9, because a dash takes 9.
constexpr std::array<std::size_t, 16> kBytePlaces = {1,  3,  5,  7,  10, 12, 15, 17,
                                                     20, 22, 25, 27, 29, 31, 33, 35};
constexpr std::array<std::size_t, 4> kDashPlaces = {9, 14, 19, 24};

// The 16 bytes in reading order (Data1..Data3 most significant first), independent of the
// machine's byte order.
std::array<BYTE, 16> ReadingOrder(const GUID& guid) {
    return {static_cast<BYTE>(guid.Data1 >> 24),
            static_cast<BYTE>(guid.Data1 >> 16),
            static_cast<BYTE>(guid.Data1 >> 8),
            static_cast<BYTE>(guid.Data1),
            static_cast<BYTE>(guid.Data2 >> 8),
            static_cast<BYTE>(guid.Data2),
            static_cast<BYTE>(guid.Data3 >> 8),
            static_cast<BYTE>(guid.Data3),
            guid.Data4[0],
            guid.Data4[1],
            guid.Data4[2],
            guid.Data4[3],
            guid.Data4[4],
            guid.Data4[5],
            guid.Data4[6],
            guid.Data4[7]};
}

GUID FromReadingOrder(const std::array<BYTE, 16>& b) {
    GUID guid{};
    // Each byte is widened to DWORD before its shift: a BYTE would promote to int, where 0x80 <<
    // 24 does not fit. Bytes 12 34 56 78 give 0x12345678 on any byte order.
    guid.Data1 = (DWORD{b[0]} << 24) | (DWORD{b[1]} << 16) | (DWORD{b[2]} << 8) | DWORD{b[3]};
    guid.Data2 = static_cast<WORD>((b[4] << 8) | b[5]);
    guid.Data3 = static_cast<WORD>((b[6] << 8) | b[7]);
    std::memcpy(guid.Data4, b.data() + 8, 8);
    return guid;
}

std::array<char, kTextLength> Format(const GUID& guid) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::array<char, kTextLength> text{};
    // Filling with dashes first leaves them standing at the four places that neither a brace nor a
    // digit pair overwrites.
    text.fill('-');
    text.front() = '{';
    text.back() = '}';
    const std::array<BYTE, 16> bytes = ReadingOrder(guid);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[kBytePlaces[i]] = kDigits[bytes[i] >> 4];
        text[kBytePlaces[i] + 1] = kDigits[bytes[i] & 0xF];
    }
    return text;
}

// Takes the whole code unit, so a wide 0x0141 is refused and not cut down to 0x41, 'A'. A result
// of -1 marks a character that is no hex digit.
int HexValue(char32_t ch) {
    if (ch >= '0' && ch <= '9') return static_cast<int>(ch - '0');
    if (ch >= 'A' && ch <= 'F') return static_cast<int>(ch - 'A' + 10);
    if (ch >= 'a' && ch <= 'f') return static_cast<int>(ch - 'a' + 10);
    return -1;
}

// Reads the braced form from the characters at(0) .. at(length - 1), of either width.
template <typename At>
bool Parse(std::size_t length, At at, GUID& guid) {
    guid = GUID{};
    // The length is tested first, and the short circuit then keeps at() from being asked for a
    // character beyond a shorter text.
    if (length != kTextLength || at(0) != '{' || at(kTextLength - 1) != '}') return false;
    for (std::size_t place : kDashPlaces)
        if (at(place) != '-') return false;
    std::array<BYTE, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexValue(at(kBytePlaces[i]));
        const int low = HexValue(at(kBytePlaces[i] + 1));
        // Tested before the two are combined, since a -1 would set every bit of the byte.
        if (high < 0 || low < 0) return false;
        bytes[i] = static_cast<BYTE>((high << 4) | low);
    }
    guid = FromReadingOrder(bytes);
    return true;
}

HRESULT AllocateText(const GUID& guid, LPOLESTR* lplpsz) {
    if (lplpsz == nullptr) return E_INVALIDARG;
    *lplpsz = static_cast<LPOLESTR>(CoTaskMemAlloc(kGuidTextSize * sizeof(OLECHAR)));
    if (*lplpsz == nullptr) return E_OUTOFMEMORY;
    // The block holds exactly kGuidTextSize characters, so the size check in StringFromGUID2
    // passes and the text is always written.
    StringFromGUID2(guid, *lplpsz, kGuidTextSize);
    return S_OK;
}

HRESULT ParseWide(LPCOLESTR lpsz, GUID* pguid) {
    if (pguid == nullptr) return E_INVALIDARG;
    if (lpsz == nullptr) {
        *pguid = GUID{};
        return E_INVALIDARG;
    }
    // Stops at the first zero, so a shorter text is never read past its end.
    std::size_t length = 0;
    while (length <= kTextLength && lpsz[length] != 0) ++length;
    // For a longer text the count stopped at 39, which is enough for Parse to refuse it.
    const bool ok = Parse(
        length, [lpsz](std::size_t i) { return static_cast<char32_t>(lpsz[i]); }, *pguid);
    return ok ? S_OK : CO_E_CLASSSTRING;
}

}  // namespace

int StringFromGUID2(const GUID& rguid, LPOLESTR lpsz, int cchMax) {
    if (lpsz == nullptr || cchMax < kGuidTextSize) return 0;
    const std::array<char, kTextLength> text = Format(rguid);
    for (std::size_t i = 0; i < text.size(); ++i) lpsz[i] = static_cast<OLECHAR>(text[i]);
    lpsz[kTextLength] = 0;
    return kGuidTextSize;
}

HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz) {
    return AllocateText(rclsid, lplpsz);
}

HRESULT StringFromIID(REFIID rclsid, LPOLESTR* lplpsz) {
    return AllocateText(rclsid, lplpsz);
}

HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid) {
    return ParseWide(lpsz, pclsid);
}

HRESULT IIDFromString(LPCOLESTR lpsz, IID* lpiid) {
    return ParseWide(lpsz, lpiid);
}

namespace zplat {

std::string GuidToString(const GUID& guid) {
    const std::array<char, kTextLength> text = Format(guid);
    return std::string(text.data(), text.size());
}

bool GuidFromString(std::string_view text, GUID& guid) {
    return Parse(
        text.size(),
        [text](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[i])); }, guid);
}

}  // namespace zplat
