// Module texts on a terminal: Windows-1252 bytes come out as their characters in UTF-8, and
// nothing a terminal would act on (control bytes, the undefined bytes) comes out raw.
#include <gtest/gtest.h>

#include <string>

#include "tools/oleview/DisplayText.h"

namespace {

using zarn_oleview::QuotedText;

TEST(DisplayText, Windows1252BytesAsUtf8AndEscapes) {
    struct Case {
        std::string text;
        bool bWindows1252;
        const char* pszShown;
    };
    const Case kCases[] = {
        {"General", true, "\"General\""},
        {"", true, "\"\""},
        {"R\xE9glages \xE0 \xFF", true, "\"R\u00E9glages \u00E0 \u00FF\""},
        {"\x80 \x85 \x99 \x8A\x9F", true, "\"\u20AC \u2026 \u2122 \u0160\u0178\""},
        // The undefined bytes land on C1 control characters, which a terminal would act on.
        {"\x81\x8D\x8F\x90\x9D", true, "\"\\x81\\x8D\\x8F\\x90\\x9D\""},
        {"say \"hi\" \\ there", true, "\"say \\\"hi\\\" \\\\ there\""},
        {"a\nb\r\tc", true, "\"a\\nb\\r\\tc\""},
        {std::string("a\0b\x1B[2J\x7F", 8), true, "\"a\\x00b\\x1B[2J\\x7F\""},
        {"\xA0\xA9", true, "\"\u00A0\u00A9\""},
        // Another code page: only ASCII is known.
        {"caf\x82 \xE9", false, "\"caf\\x82 \\xE9\""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszShown);
        EXPECT_EQ(QuotedText(c.text, c.bWindows1252), c.pszShown);
    }
}

TEST(DisplayText, AnAbsentTextIsNone) {
    EXPECT_EQ(QuotedText(static_cast<const char*>(nullptr)), "(none)");
    EXPECT_EQ(QuotedText("ZARN"), "\"ZARN\"");
}

}  // namespace
