// Letter case of CString over every byte of the code page, checked against pairs written out
// here by hand rather than derived the way the implementation derives them.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "platform/core/CString.h"

namespace {

// Every upper/lower pair of Windows-1252: ASCII, the 0x80 block and the accented letters.
constexpr std::string_view kUpperLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "\x8A\x8C\x8E\x9F"
    "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
    "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD\xDE";
constexpr std::string_view kLowerLetters =
    "abcdefghijklmnopqrstuvwxyz"
    "\x9A\x9C\x9E\xFF"
    "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
    "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF8\xF9\xFA\xFB\xFC\xFD\xFE";
static_assert(kUpperLetters.size() == kLowerLetters.size());

struct ExpectedCase {
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
};

ExpectedCase MakeExpected() {
    ExpectedCase expected;
    for (int b = 0; b < 256; ++b) {
        expected.upper[b] = static_cast<unsigned char>(b);
        expected.lower[b] = static_cast<unsigned char>(b);
    }
    for (std::size_t i = 0; i < kUpperLetters.size(); ++i) {
        const auto upper = static_cast<unsigned char>(kUpperLetters[i]);
        const auto lower = static_cast<unsigned char>(kLowerLetters[i]);
        expected.upper[lower] = upper;
        expected.lower[upper] = lower;
    }
    return expected;
}

unsigned char Upper(unsigned char b) {
    const char text[2] = {static_cast<char>(b), '\0'};
    return static_cast<unsigned char>(CString(text).MakeUpper()[0]);
}

unsigned char Lower(unsigned char b) {
    const char text[2] = {static_cast<char>(b), '\0'};
    return static_cast<unsigned char>(CString(text).MakeLower()[0]);
}

TEST(CStringCase, EveryByteFollowsTheCodePage) {
    const ExpectedCase expected = MakeExpected();
    for (int b = 1; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        EXPECT_EQ(Upper(byte), expected.upper[b]) << "upper of byte 0x" << std::hex << b;
        EXPECT_EQ(Lower(byte), expected.lower[b]) << "lower of byte 0x" << std::hex << b;
    }
}

// Upper-casing works on eight bytes at a time where it can: every byte at every place of a
// long text, next to ASCII bytes that do and do not fold, must still follow the code page.
TEST(CStringCase, EveryByteFollowsTheCodePageAtEveryPlaceOfALongText) {
    const ExpectedCase expected = MakeExpected();
    const std::string_view neighbours = "`az{@AZ[09 ~\x7F";  // the edges of a-z and A-Z
    for (int b = 1; b < 256; ++b) {
        for (std::size_t nAt = 0; nAt < 17; ++nAt) {
            std::string text;
            for (std::size_t i = 0; i < 24; ++i) text += neighbours[(i + b) % neighbours.size()];
            text[nAt] = static_cast<char>(b);
            std::string want = text;
            for (char& ch : want) ch = static_cast<char>(expected.upper[static_cast<unsigned char>(ch)]);
            CString value(text.c_str());
            value.MakeUpper();
            ASSERT_EQ(std::string(value.View()), want)
                << "byte 0x" << std::hex << b << " at " << std::dec << nAt;
        }
    }
}

TEST(CStringCase, BytesWithoutPartnerStay) {
    struct Case {
        const char* name;
        unsigned char byte;
    };
    const Case cases[] = {
        {"sharp s", 0xDF},        {"micro sign", 0xB5}, {"division sign", 0xF7},
        {"multiplication", 0xD7}, {"florin", 0x83},     {"ordinal a", 0xAA},
        {"digit", '7'},           {"at sign", '@'},     {"bracket after Z", '['},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Upper(c.byte), c.byte) << c.name;
        EXPECT_EQ(Lower(c.byte), c.byte) << c.name;
    }
}

TEST(CStringCase, WholeTextConvertsInPlace) {
    CString text(
        "Gr\xF6\xDF"
        "e \xE9t\xE9 \x9C\xFF and a longer tail past the short buffer");
    const char* before = text.GetString();
    text.MakeUpper();
    EXPECT_EQ(text.GetString(), before);
    EXPECT_STREQ(text,
                 "GR\xD6\xDF"
                 "E \xC9T\xC9 \x8C\x9F AND A LONGER TAIL PAST THE SHORT BUFFER");
    text.MakeLower();
    EXPECT_EQ(text.GetString(), before);
    EXPECT_STREQ(text,
                 "gr\xF6\xDF"
                 "e \xE9t\xE9 \x9C\xFF and a longer tail past the short buffer");
}

TEST(CStringCase, CompareNoCaseFoldsByTheCodePage) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"abc", "ABC", 0},   {"\xE9t\xE9", "\xC9T\xC9", 0},
        {"\xFF", "\x9F", 0}, {"\x9A\x9C\x9E", "\x8A\x8C\x8E", 0},
        {"\xF7", "\xD7", 1},  // the signs are no letters
        {"\xDF", "SS", 1},    // sharp s has no capital
        {"abc", "ABD", -1},  {"ab", "ABC", -1},
        {"abc", "AB", 1},    {"\xE9", "z", 1},  // bytes compare unsigned
        {"", nullptr, 0},    {"a", nullptr, 1},
    };
    for (const Case& c : cases) {
        const int result = CString(c.a).CompareNoCase(c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign)
            << '"' << c.a << "\" vs \"" << (c.b ? c.b : "null") << '"';
    }
}

}  // namespace
