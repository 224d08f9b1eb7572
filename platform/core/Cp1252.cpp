#include "platform/core/Cp1252.h"

#include <array>

namespace zplat {
namespace {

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
constexpr Pair kIrregularPairs[] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};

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

constexpr CaseTable kUpper = MakeUpperTable();
constexpr CaseTable kLower = MakeLowerTable();

}  // namespace

unsigned char Cp1252Upper(unsigned char ch) {
    return kUpper[ch];
}
unsigned char Cp1252Lower(unsigned char ch) {
    return kLower[ch];
}

}  // namespace zplat
