// Letter case of the Windows-1252 code page, the byte encoding of every CString. Bytes that are
// not letters, or letters with no partner in the code page, map to themselves. The tables are
// inline so that case folding in a look-up path costs a load per byte, not a call.
#pragma once

#include <array>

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

}  // namespace cp1252

inline unsigned char Cp1252Upper(unsigned char ch) {
    return cp1252::kUpper[ch];
}
inline unsigned char Cp1252Lower(unsigned char ch) {
    return cp1252::kLower[ch];
}

}  // namespace zplat
