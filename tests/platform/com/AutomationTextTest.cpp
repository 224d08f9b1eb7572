// Text across the dispatch surface: UTF-16 to Windows-1252 and back, with what the code page
// cannot hold, surrogates, zeros and null on the way.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/com/AutomationText.h"

namespace {

using zplat::AnsiFromBstr;
using zplat::BstrFromAnsi;

// Takes the length from the BSTR itself, so a zero character inside the text would show up in a
// comparison instead of cutting it short.
std::u16string TextOf(BSTR bstr) {
    return std::u16string(bstr, SysStringLen(bstr));
}

TEST(AutomationText, AnsiFromBstr) {
    struct Case {
        const char* what;
        std::u16string_view text;
        const char* expected;
    };
    // One question mark stands for each character the code page cannot hold, not for each UTF-16
    // unit. A proper pair gives one; D800 D83D DE00 gives two, the first unit alone and the other
    // two as a pair. U+0080, U+0085 and U+009F are refused because those byte values already
    // belong to other characters, while U+0081 has a byte to itself. The literal after D800 is
    // split because the letter b is a hex digit and would join the escape.
    const Case cases[] = {
        {"ASCII", u"Level 1", "Level 1"},
        {"Latin-1 letter", u"r\u00E9glage", "r\xE9glage"},
        {"euro sign", u"5 \u20AC", "5 \x80"},
        {"letters of the 0x80 block", u"\u0160\u0152\u017D\u0178\u0161", "\x8A\x8C\x8E\x9F\x9A"},
        {"punctuation of the 0x80 block", u"\u201C\u2026\u201D\u2122", "\x93\x85\x94\x99"},
        {"undefined bytes keep their control characters", u"\u0081\u008D\u008F\u0090\u009D",
         "\x81\x8D\x8F\x90\x9D"},
        {"other control characters of the block", u"\u0080\u0085\u009F", "???"},
        {"outside the code page", u"\u0100\u4E2D\uFFFD", "???"},
        {"surrogate pair is one character", u"a\U0001F600b", "a?b"},
        {"lone high surrogate",
         u"a\xD800"
         u"b",
         "a?b"},
        {"high surrogate at the end", u"a\xD83D", "a?"},
        {"lone low surrogate", u"\xDE00x", "?x"},
        {"two high surrogates then a low", u"\xD800\xD83D\xDE00", "??"},
        {"zero character ends the text", std::u16string_view(u"ab\0cd", 5), "ab"},
        {"empty", u"", ""},
    };
    for (const Case& c : cases) {
        // Allocated by length, so the five-unit case reaches the conversion whole and it is the
        // conversion that stops at the zero.
        BSTR bstr = SysAllocStringLen(c.text.data(), static_cast<UINT>(c.text.size()));
        EXPECT_STREQ(AnsiFromBstr(bstr), c.expected) << c.what;
        SysFreeString(bstr);
    }
    EXPECT_STREQ(AnsiFromBstr(nullptr), "");
}

TEST(AutomationText, BstrFromAnsi) {
    struct Case {
        const char* what;
        const char* text;
        std::u16string_view expected;
    };
    const Case cases[] = {
        {"ASCII", "Preset 3", u"Preset 3"},
        {"Latin-1 letters", "d\xE9j\xE0 \xFF", u"d\u00E9j\u00E0 \u00FF"},
        {"0x80 block", "\x80\x82\x8A\x9F", u"\u20AC\u201A\u0160\u0178"},
        {"undefined bytes", "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
        {"empty", "", u""},
    };
    for (const Case& c : cases) {
        BSTR bstr = BstrFromAnsi(c.text);
        ASSERT_NE(bstr, nullptr) << c.what;
        EXPECT_EQ(TextOf(bstr), c.expected) << c.what;
        SysFreeString(bstr);
    }
}

TEST(AutomationText, NullTextGivesAnEmptyBstrNotNull) {
    // A null pointer outweighs the count: the second call asks for 5 bytes and still gets length
    // 0.
    for (BSTR bstr : {BstrFromAnsi(nullptr), BstrFromAnsi(nullptr, 5)}) {
        ASSERT_NE(bstr, nullptr);
        EXPECT_EQ(SysStringLen(bstr), 0u);
        SysFreeString(bstr);
    }
}

TEST(AutomationText, LengthFormEndsAtCountOrZeroByte) {
    struct Case {
        const char* what;
        const char* text;
        UINT cch;
        std::u16string_view expected;
    };
    const char unterminated[3] = {'x', 'y', 'z'};
    // The text ends at the count or at the zero byte, whichever comes first: "abcdef" with 2 gives
    // "ab", and "a", zero, "b" with 3 gives "a". The unterminated array has nothing after its
    // third byte, so the count alone must stop the read.
    const Case cases[] = {
        {"shorter than the text", "abcdef", 2, u"ab"},
        {"zero byte inside", "a\0b", 3, u"a"},
        {"no terminator needed", unterminated, 3, u"xyz"},
        {"zero count", "abc", 0, u""},
    };
    for (const Case& c : cases) {
        BSTR bstr = BstrFromAnsi(c.text, c.cch);
        ASSERT_NE(bstr, nullptr) << c.what;
        EXPECT_EQ(TextOf(bstr), c.expected) << c.what;
        SysFreeString(bstr);
    }
}

TEST(AutomationText, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // Starts at 1 because a zero byte would end the text, which leaves 255 bytes to convert.
    for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
    BSTR bstr = BstrFromAnsi(all.c_str());
    ASSERT_NE(bstr, nullptr);
    ASSERT_EQ(SysStringLen(bstr), 255u);
    // Each byte has a character of its own: no two map to the same one.
    const std::u16string text = TextOf(bstr);
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (std::size_t j = i + 1; j < text.size(); ++j) ASSERT_NE(text[i], text[j]) << i << " " << j;
    }
    EXPECT_STREQ(AnsiFromBstr(bstr), all.c_str());
    SysFreeString(bstr);

    // The zero byte is where the system's text ends, so it ends the conversion as well.
    const char withZero[] = {'a', '\0', 'b'};
    // The count of 3 covers the "b" as well, so only the zero byte can be what cuts the text.
    BSTR cut = BstrFromAnsi(withZero, 3);
    EXPECT_STREQ(AnsiFromBstr(cut), "a");
    SysFreeString(cut);
}

}  // namespace
