// The Windows-1252 code page, the byte encoding of every CString: the Unicode character of each
// byte, and letter case. Bytes that are not letters, or letters with no partner in the code page,
// map to themselves. The tables are inline so that case folding in a look-up path costs a load per
// byte, not a call.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace zplat {
namespace cp1252 {

using CaseTable = std::array<unsigned char, 256>;

// The code page's letters outside ASCII pair up 0x20 apart (0xC0-0xDE with 0xE0-0xFE), except
// the multiplication and division signs in the middle of that run and four letters in the
// 0x80 block. Sharp s (0xDF) and micro (0xB5) have no capital in the code page.
constexpr bool IsLowerRun(int ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7);
}

struct Pair {
    unsigned char upper;
    unsigned char lower;
};
inline constexpr Pair kIrregularPairs[] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};

constexpr CaseTable MakeUpperTable() {
    CaseTable table{};
    for (int ch = 0; ch < 256; ++ch) table[ch] = static_cast<unsigned char>(IsLowerRun(ch) ? ch - 0x20 : ch);
    for (const Pair& pair : kIrregularPairs) table[pair.lower] = pair.upper;
    return table;
}

constexpr CaseTable MakeLowerTable() {
    CaseTable table{};
    for (int ch = 0; ch < 256; ++ch) table[ch] = static_cast<unsigned char>(ch);
    for (int ch = 0; ch < 256; ++ch) {
        if (IsLowerRun(ch)) table[ch - 0x20] = static_cast<unsigned char>(ch);
    }
    for (const Pair& pair : kIrregularPairs) table[pair.upper] = pair.lower;
    return table;
}

inline constexpr CaseTable kUpper = MakeUpperTable();
inline constexpr CaseTable kLower = MakeLowerTable();

// The characters of the bytes 0x80-0x9F, where the code page departs from Latin-1; every other
// byte is the character of the same number. The five undefined bytes keep the control character
// of the same number, both ways.
inline constexpr std::array<char16_t, 32> kHighBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

}  // namespace cp1252

// The Unicode character (a UTF-16 unit) of a byte.
constexpr char16_t Cp1252Unicode(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? cp1252::kHighBlock[byte - 0x80] : char16_t{byte};
}
// The byte of a UTF-16 unit; nothing when the code page has no such character.
constexpr std::optional<unsigned char> Cp1252Byte(char16_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<unsigned char>(ch);
    for (std::size_t i = 0; i < cp1252::kHighBlock.size(); ++i) {
        if (cp1252::kHighBlock[i] == ch) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

inline unsigned char Cp1252Upper(unsigned char ch) {
    return cp1252::kUpper[ch];
}
inline unsigned char Cp1252Lower(unsigned char ch) {
    return cp1252::kLower[ch];
}

}  // namespace zplat
