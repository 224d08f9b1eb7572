// Filling a description template, the names template files give, and the variable names that
// may name a description file.
#include <gtest/gtest.h>

#include "ui/DescriptionTemplate.h"

namespace zarn {
namespace {

// The name goes in first and the numbers after it, so a key word inside the name is replaced as
// well: "[TOREPLACE]" with the name XREPLACEREALUPPERX ends as "[X255.0X]".
TEST(FillTemplate, ReplacesTheNameThenEveryNumberInItsOrder) {
    // Only two numbers differ from the defaults, so a number put in place of the wrong key word
    // shows up in the case that uses them all.
    ZARN_Scale changed;
    changed.lRealUpper = 100;
    changed.lPhysLower = -10;
    ZARN_Scale bigStep;
    bigStep.uDisplayStep = 2147483648u;  // 2^31: written through "%d"
    ZARN_Scale maxStep;
    // The largest unsigned value has every bit set, which reads as -1 when it is taken as signed.
    // The expected text is therefore "-1.0".
    maxStep.uDisplayStep = 4294967295u;
    struct Case {
        const char* pszWhat;
        const char* pszTemplate;
        const char* pszName;
        ZARN_Scale scale;
        const char* pszExpected;
    };
    // A name that is itself TOREPLACE has to come out once and unchanged, so the replacing must
    // not search the text it has just put in. Key words are matched with their case, and line ends
    // of any kind pass through.
    const Case cases[] = {
        {"the defaults",
         "REPLACEDISPLAYLOWER REPLACEDISPLAYUPPER REPLACEDISPLAYSTEP",
         "GAIN",
         {},
         "0.0 255.0 25.0"},
        {"every key word",
         "TOREPLACE;REPLACEDISPLAYUPPER;REPLACEDISPLAYLOWER;REPLACEREALUPPER;REPLACEREALLOWER;"
         "REPLACEPHYSUPPER;REPLACEPHYSLOWER;REPLACEDISPLAYSTEP",
         "V", changed, "V;255.0;0.0;100.0;0.0;255.0;-10.0;25.0"},
        {"the name three times",
         "TOREPLACE=TOREPLACE+TOREPLACE",
         "CH1_GAIN",
         {},
         "CH1_GAIN=CH1_GAIN+CH1_GAIN"},
        {"a key word inside the name", "[TOREPLACE]", "XREPLACEREALUPPERX", {}, "[X255.0X]"},
        {"a name that is a key word", "TOREPLACE", "TOREPLACE", {}, "TOREPLACE"},
        {"a negative number", "REPLACEPHYSLOWER", "V", changed, "-10.0"},
        {"a step of 2^31", "REPLACEDISPLAYSTEP", "V", bigStep, "-2147483648.0"},
        {"the largest step", "REPLACEDISPLAYSTEP", "V", maxStep, "-1.0"},
        {"case counts",
         "replacedisplayupper ReplaceDisplayUpper",
         "V",
         {},
         "replacedisplayupper ReplaceDisplayUpper"},
        {"line ends kept", "a\r\nTOREPLACE\nb\r", "N", {}, "a\r\nN\nb\r"},
        {"no key word", "plain text", "N", {}, "plain text"},
        {"empty template", "", "N", {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillTemplate(c.pszTemplate, c.pszName, c.scale), c.pszExpected) << c.pszWhat;
}

TEST(TemplateNameFromPath, IsTheFileNameWithoutItsLastExtension) {
    struct Case {
        const char* pszPath;
        const char* pszName;
    };
    // Only the part from the last dot on is cut: "Gain.fader.desc" keeps "Gain.fader", ".desc"
    // leaves an empty name, and a name without a dot stays whole.
    const Case cases[] = {
        {"C:\\App\\Templates\\Fader.desc", "Fader"},
        {"C:\\App\\Templates\\Gain.fader.desc", "Gain.fader"},  // two dots keep the first
        {"C:\\App\\Templates\\.desc", ""},
        {"Fader.desc", "Fader"},
        {"C:\\App\\Templates\\NoDot", "NoDot"},
    };
    for (const Case& c : cases) EXPECT_EQ(TemplateNameFromPath(c.pszPath), c.pszName) << c.pszPath;
}

TEST(IsPlainFileName, RefusesEveryNameThatWouldLeaveTheFolder) {
    struct Case {
        const char* pszName;
        bool bPlain;
    };
    // Dots are refused only when they are the whole name, "." or "..", while slashes and colons
    // are refused wherever they stand. An empty name counts as plain, and so do bytes above 127.
    // In "\xC9T\xC9" the T ends the first escape, as it is no hexadecimal digit.
    const Case cases[] = {
        {"GAIN", true},  {"CH1.GAIN", true}, {"..GAIN", true},    {"GAIN..", true},
        {"", true},      {"A B", true},      {"\xC9T\xC9", true}, {".", false},
        {"..", false},   {"A\\B", false},    {"A/B", false},      {"..\\..\\X", false},
        {"../X", false}, {"C:X", false},     {"\\", false},       {"/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsPlainFileName(c.pszName), c.bPlain) << c.pszName;
}

}  // namespace
}  // namespace zarn
