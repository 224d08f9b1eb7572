// Registered window messages: one number per text, whatever the case of its letters, from 0xC000
// up to 0xFFFF, the same for every thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/loop/RegisteredMessages.h"

namespace {

TEST(RegisteredMessages, NullAndEmptyTextGiveZero) {
    EXPECT_EQ(RegisterWindowMessageA(nullptr), 0u);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
}

TEST(RegisteredMessages, TheSameTextGivesTheSameNumberAndNewTextsTheNextNumbers) {
    const UINT uFirst = RegisterWindowMessageA("ZARN.Test.Registered.First");
    const UINT uSecond = RegisterWindowMessageA("ZARN.Test.Registered.Second");
    EXPECT_GE(uFirst, 0xC000u);
    EXPECT_EQ(uSecond, uFirst + 1);

    const std::string copy = "ZARN.Test.Registered.First";  // other storage, same bytes
    EXPECT_EQ(RegisterWindowMessageA(copy.c_str()), uFirst);
    EXPECT_EQ(RegisterWindowMessageA("ZARN.Test.Registered.Second"), uSecond);
}

// Letters are matched without regard to case, by the Windows-1252 code page for bytes from 0x80
// up; bytes that are not letters, or letters without a partner in the code page, match only
// themselves.
struct TextPair {
    const char* name;
    const char* first;   // registered first
    const char* second;  // registered next
    bool same;
};

void PrintTo(const TextPair& pair, std::ostream* os) {
    *os << pair.name;
}

const TextPair kTextPairs[] = {
    {"AsciiLowerThenUpper", "um_updatedata.ZARN.Test.Case", "UM_UPDATEDATA.ZARN.TEST.CASE", true},
    {"AsciiUpperThenMixed", "ZARN.TEST.CASE.INITCONTROL", "Zarn.Test.Case.InitControl", true},
    {"AccentedLetters", "ZARN.Test.Case.\xE9t\xE9 \xE0 \xFE", "ZARN.TEST.CASE.\xC9T\xC9 \xC0 \xDE", true},
    {"LettersOfThe80Block", "ZARN.Test.Case.\x9A\x9C\x9E\xFF", "ZARN.Test.Case.\x8A\x8C\x8E\x9F", true},
    {"DivisionAndMultiplicationSigns", "ZARN.Test.Case.\xF7", "ZARN.Test.Case.\xD7", false},
    {"SharpSIsNotDoubleS",
     "ZARN.Test.Case.Stra\xDF"
     "e",
     "ZARN.Test.Case.STRASSE", false},
    {"MicroHasNoCapital", "ZARN.Test.Case.\xB5", "ZARN.Test.Case.\x95", false},
    {"YWithDiaeresisIsNotSharpS", "ZARN.Test.Case.\xFF", "ZARN.Test.Case.\xDF", false},
    {"PunctuationIsNotFolded", "ZARN.Test.Case.[@]", "ZARN.Test.Case.{`}", false},
};

class RegisteredMessageCase : public ::testing::TestWithParam<TextPair> {};

TEST_P(RegisteredMessageCase, MatchesLettersWithoutRegardToCase) {
    const TextPair& pair = GetParam();
    const UINT uFirst = RegisterWindowMessageA(pair.first);
    ASSERT_NE(uFirst, 0u);
    const UINT uSecond = RegisterWindowMessageA(pair.second);
    ASSERT_NE(uSecond, 0u);
    if (pair.same)
        EXPECT_EQ(uSecond, uFirst);
    else
        EXPECT_NE(uSecond, uFirst);
    EXPECT_EQ(RegisterWindowMessageA(pair.first), uFirst);  // the first text keeps its number
}

INSTANTIATE_TEST_SUITE_P(Pairs, RegisteredMessageCase, ::testing::ValuesIn(kTextPairs),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// In a fresh process: the numbers start at 0xC000 and end at 0xFFFF; after that new texts get 0
// while known texts keep their numbers. Returns what went wrong, or an empty text.
std::string CheckTheWholeRange() {
    char text[32];
    UINT uExpected = 0xC000;
    for (;; ++uExpected) {
        std::snprintf(text, sizeof text, "ZARN.Test.Range.%u", uExpected);
        const UINT uGot = RegisterWindowMessageA(text);
        if (uGot == 0) break;
        if (uGot != uExpected) return "text " + std::string(text) + " got " + std::to_string(uGot);
    }
    if (uExpected != 0x10000) return "the numbers ran out at " + std::to_string(uExpected);
    if (RegisterWindowMessageA("ZARN.Test.Range.OneMore") != 0) return "a text past 0xFFFF got a number";
    if (RegisterWindowMessageA("ZARN.Test.Range.49152") != 0xC000) return "the first text lost its number";
    if (RegisterWindowMessageA("ZARN.Test.Range.65535") != 0xFFFF) return "the last text lost its number";
    return {};
}

TEST(RegisteredMessagesDeathTest, NumbersRunFromC000ToFFFFThenNewTextsGetZero) {
    // A fresh run of this program, so that no other test has taken numbers yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string fault = CheckTheWholeRange();
            std::fprintf(stderr, "%s\n", fault.c_str());
            std::exit(fault.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(RegisteredMessages, TwoThreadsRegisteringTheSameTextsAgree) {
    constexpr int kTexts = 300;
    std::vector<std::string> texts;
    for (int i = 0; i < kTexts; ++i) texts.push_back("ZARN.Test.Race." + std::to_string(i));

    std::latch start(2);
    std::vector<UINT> forwards(kTexts), backwards(kTexts);
    std::thread a([&] {
        start.arrive_and_wait();
        for (int i = 0; i < kTexts; ++i) forwards[i] = RegisterWindowMessageA(texts[i].c_str());
    });
    std::thread b([&] {
        start.arrive_and_wait();
        for (int i = kTexts - 1; i >= 0; --i) backwards[i] = RegisterWindowMessageA(texts[i].c_str());
    });
    a.join();
    b.join();

    EXPECT_EQ(forwards, backwards);
    const std::set<UINT> distinct(forwards.begin(), forwards.end());
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kTexts));
    EXPECT_EQ(distinct.count(0u), 0u);
}

}  // namespace
