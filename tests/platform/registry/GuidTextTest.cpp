#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/com/GuidText.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/Unknown.h"

namespace {

std::u16string Wide(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

std::string Narrow(const OLECHAR* psz) {
    std::string text;
    for (; *psz != 0; ++psz) text.push_back(static_cast<char>(*psz));
    return text;
}

// Something that is not the null GUID, to see that a failure resets the result.
constexpr GUID kGarbage = {0xDEADBEEF, 0xDEAD, 0xBEEF, {1, 2, 3, 4, 5, 6, 7, 8}};

struct GuidCase {
    GUID guid;
    const char* pszText;
};

const GuidCase kRoundTrips[] = {
    {GUID{}, "{00000000-0000-0000-0000-000000000000}"},
    {IID_IUnknown, "{00000000-0000-0000-C000-000000000046}"},
    {IID_IClassFactory, "{00000001-0000-0000-C000-000000000046}"},
    {{0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}},
     "{12345678-9ABC-DEF0-0123-456789ABCDEF}"},
    {{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
     "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
};

TEST(GuidTextTest, EveryFormWritesTheBracedUpperCaseTextAndReadsItBack) {
    for (const GuidCase& c : kRoundTrips) {
        SCOPED_TRACE(c.pszText);
        OLECHAR buffer[kGuidTextSize + 5];
        EXPECT_EQ(39, StringFromGUID2(c.guid, buffer, kGuidTextSize + 5));
        EXPECT_EQ(c.pszText, Narrow(buffer));
        EXPECT_EQ(c.pszText, zplat::GuidToString(c.guid));

        LPOLESTR pszAllocated = nullptr;
        ASSERT_EQ(S_OK, StringFromCLSID(c.guid, &pszAllocated));
        EXPECT_EQ(c.pszText, Narrow(pszAllocated));
        CoTaskMemFree(pszAllocated);
        ASSERT_EQ(S_OK, StringFromIID(c.guid, &pszAllocated));
        EXPECT_EQ(c.pszText, Narrow(pszAllocated));
        CoTaskMemFree(pszAllocated);

        GUID parsed = kGarbage;
        EXPECT_EQ(S_OK, CLSIDFromString(Wide(c.pszText).c_str(), &parsed));
        EXPECT_EQ(c.guid, parsed);
        parsed = kGarbage;
        EXPECT_EQ(S_OK, IIDFromString(Wide(c.pszText).c_str(), &parsed));
        EXPECT_EQ(c.guid, parsed);
        parsed = kGarbage;
        EXPECT_TRUE(zplat::GuidFromString(c.pszText, parsed));
        EXPECT_EQ(c.guid, parsed);
    }
}

TEST(GuidTextTest, HexDigitsAreReadInEitherCase) {
    const GUID expected = {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    GUID parsed{};
    EXPECT_EQ(S_OK, CLSIDFromString(u"{12345678-9abc-DEF0-0123-456789abcDEF}", &parsed));
    EXPECT_EQ(expected, parsed);
    EXPECT_TRUE(zplat::GuidFromString("{12345678-9abc-def0-0123-456789abcdef}", parsed));
    EXPECT_EQ(expected, parsed);
}

TEST(GuidTextTest, AnythingButTheExactBracedFormIsRefused) {
    const std::string_view kMalformed[] = {
        "",
        "12345678-9ABC-DEF0-0123-456789ABCDEF",     // no braces
        "{12345678-9ABC-DEF0-0123-456789ABCDEF",    // no closing brace
        "{12345678-9ABC-DEF0-0123-456789ABCDEF}x",  // something after it
        "{12345678-9ABC-DEF0-0123-456789ABCDE}",    // a digit short
        "{12345678-9ABC-DEF0-0123-456789ABCDEF0}",  // a digit too many
        "{123456789-ABC-DEF0-0123-456789ABCDEF}",   // a dash out of place
        "{12345678-9ABC-DEF0-0123456789ABCDEF}",    // a dash missing
        "{12345678-9ABC-DEF0-0123-456789ABCDEG}",   // not a hex digit
        "{ 2345678-9ABC-DEF0-0123-456789ABCDEF}",   // a blank, which a number reader would skip
        "{+2345678-9ABC-DEF0-0123-456789ABCDEF}",   // a sign, which a number reader would take
        "{0x345678-9ABC-DEF0-0123-456789ABCDEF}",   // a prefix, which a number reader would take
        "(12345678-9ABC-DEF0-0123-456789ABCDEF)",   // other brackets
        std::string_view("{12345678-9ABC-DEF0-0123-456789ABCDEF}\0", 39),  // a zero after it
        std::string_view("{12345678-9ABC-DEF0-0123-4567\0"
                         "9ABCDEF}",
                         38),  // a zero for a digit
    };
    for (std::string_view text : kMalformed) {
        SCOPED_TRACE(std::string(text));
        GUID parsed = kGarbage;
        EXPECT_FALSE(zplat::GuidFromString(text, parsed));
        EXPECT_EQ(GUID{}, parsed);
        // The wide form ends at its first zero, so only the texts without one go there.
        if (text.find('\0') != std::string_view::npos) continue;
        parsed = kGarbage;
        EXPECT_EQ(CO_E_CLASSSTRING, CLSIDFromString(Wide(text).c_str(), &parsed));
        EXPECT_EQ(GUID{}, parsed);
        parsed = kGarbage;
        EXPECT_EQ(CO_E_CLASSSTRING, IIDFromString(Wide(text).c_str(), &parsed));
        EXPECT_EQ(GUID{}, parsed);
    }
}

TEST(GuidTextTest, WideTextIsReadAsCharactersNotAsTheirLowBytes) {
    // U+0130, U+0141 and U+0161 would pass for "0", "A" and "a" if only their low byte counted,
    // and U+FF10 is a digit, if not an ASCII one. A text shorter than the form ends at its zero
    // and is never read past it.
    std::u16string text = u"{12345678-9ABC-DEF0-0123-456789ABCDEF}";
    GUID parsed = kGarbage;
    for (char16_t impostor : {u'\u0130', u'\u0141', u'\u0161', u'\uFF10'}) {
        std::u16string altered = text;
        altered[1] = impostor;
        EXPECT_EQ(CO_E_CLASSSTRING, CLSIDFromString(altered.c_str(), &parsed));
    }
    EXPECT_EQ(CO_E_CLASSSTRING, CLSIDFromString(u"{1234", &parsed));
}

TEST(GuidTextTest, NullArgumentsAndShortBuffers) {
    GUID parsed = kGarbage;
    EXPECT_EQ(E_INVALIDARG, CLSIDFromString(nullptr, &parsed));
    EXPECT_EQ(GUID{}, parsed);
    EXPECT_EQ(E_INVALIDARG, IIDFromString(u"{00000000-0000-0000-C000-000000000046}", nullptr));
    EXPECT_EQ(E_INVALIDARG, StringFromCLSID(IID_IUnknown, nullptr));

    OLECHAR buffer[kGuidTextSize];
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    EXPECT_EQ(0, StringFromGUID2(IID_IUnknown, buffer, kGuidTextSize - 1));
    EXPECT_EQ(u'x', buffer[0]);  // nothing written
    EXPECT_EQ(0, StringFromGUID2(IID_IUnknown, nullptr, kGuidTextSize));
    EXPECT_EQ(kGuidTextSize, StringFromGUID2(IID_IUnknown, buffer, kGuidTextSize));
    EXPECT_EQ(0, buffer[kGuidTextSize - 1]);
}

}  // namespace
