// Wildcard patterns against whole names, in the file system's sense of "*", "?" and the dot,
// and the listing order of names that differ in case.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files/detail/FileNameCompare.h"
#include "platform/files/detail/FileNamePattern.h"

namespace {

// One pattern, one whole name, and whether they match.
struct PatternCase {
    const char* pszPattern;
    const char* pszName;
    bool bMatches;
};

TEST(FileNamePattern, MatchesAsAFolderSearchDoes) {
    const PatternCase cases[] = {
        {"*.desc", "a.desc", true},
        {"*.desc", "A.DESC", true},
        {"*.desc", "Level.Meter.desc", true},
        {"*.desc", ".desc", true},
        {"*.desc", "a.desc.bak", false},
        {"*.desc", "a.descx", false},
        {"*.desc", "a.des", false},
        {"*.desc", "adesc", false},
        {"*.desc", ".", false},
        {"*.desc", "..", false},
        {"*.*", "noextension", true},
        {"*.*", "a.b.c", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*.*", ".hidden", true},
        {"*", "noextension", true},
        {"*", ".", true},
        {"*", "a.b", true},
        {"*.", "noextension", true},
        {"*.", "a.b", false},
        {"a.*", "a", true},
        {"a.*", "A.txt", true},
        {"a.*", "ab", false},
        {"a*.*", "abc", true},
        {"a*", "a.b.c", true},
        {"*x*", "a.x.b", true},
        {"*x*", "a.b", false},
        {"?.txt", "a.txt", true},
        {"?.txt", ".txt", true},
        {"?.txt", "ab.txt", false},
        {"ab??.txt", "ab.txt", true},
        {"ab??.txt", "abc.txt", true},
        {"ab??.txt", "abcd.txt", true},
        {"ab??.txt", "abcde.txt", false},
        {"a?c", "abc", true},
        {"a?c", "a.c", false},
        {"a?c", "ac", false},
        {"a??", "a", true},
        {"Report.TXT", "report.txt", true},
        {"Report.TXT", "report.txt2", false},
        {"\xE9t\xE9*", "\xC9T\xC9.desc", true},
        {"\xFF.desc", "\x9F.DESC", true},
        {"\xDF.desc", "SS.desc", false},
        {"**.desc", "a.desc", true},
        {"*.d*c", "a.b.dsc", true},
        {"", "a", false},
    };
    for (const PatternCase& c : cases) {
        EXPECT_EQ(zplat::MatchesFileNamePattern(c.pszPattern, c.pszName), c.bMatches)
            << "\"" << c.pszPattern << "\" against \"" << c.pszName << "\"";
    }
}

TEST(FileNamePattern, ManyStarsAgainstALongNameStayCheap) {
    // Plain backtracking would try every split of the name among the stars.
    const std::string name(200, 'a');
    // The name has no "b", so the match can fail only after the stars have been tried. No time is
    // measured: a matcher that tries every split would show by not finishing.
    EXPECT_FALSE(zplat::MatchesFileNamePattern("*a*a*a*a*a*a*a*a*a*a*a*a*b", name));
    EXPECT_TRUE(zplat::MatchesFileNamePattern("*a*a*a*a*a*a*a*a*a*a*a*a*", name));
}

TEST(FileNameOrder, DotsFirstThenLettersWithoutCaseThenBytes) {
    std::vector<std::string> names = {"beta.desc",      "_under.desc", "a.desc",        "..", "Zeta.desc",
                                      "\xE9t\xE9.desc", "A.desc",      "alpha.desc",    ".",  "-dash.desc",
                                      "10.desc",        "2.desc",      "\xC9t\xE9.desc"};
    std::sort(names.begin(), names.end(), zplat::FileNameBefore);
    // Plain byte order would put "-dash.desc" before ".", so the two dot names need a rule of
    // their own. "_" follows the letters because they compare as capitals, "10" precedes "2"
    // because digits compare one by one, and "A.desc" precedes "a.desc" because bytes settle a
    // tie.
    const std::vector<std::string> expected = {
        ".",          "..",        "-dash.desc", "10.desc",     "2.desc",         "A.desc",        "a.desc",
        "alpha.desc", "beta.desc", "Zeta.desc",  "_under.desc", "\xC9t\xE9.desc", "\xE9t\xE9.desc"};
    EXPECT_EQ(names, expected);
}

TEST(FileNameOrder, SameNameIgnoresCodePageCaseOnly) {
    EXPECT_TRUE(zplat::SameFileName("Templates", "TEMPLATES"));
    EXPECT_TRUE(zplat::SameFileName("\xE0\xE9\xFF", "\xC0\xC9\x9F"));
    EXPECT_FALSE(zplat::SameFileName("a.desc", "a.desc "));
    EXPECT_FALSE(zplat::SameFileName("\xDF", "SS"));
    // These two bytes lie 0x20 apart, as many pairs of capital and small letters do, so folding
    // case by that distance alone would make them equal.
    EXPECT_FALSE(zplat::SameFileName("\xD7", "\xF7"));  // multiplication and division signs
    // A name never comes before itself; std::sort needs this of its comparison.
    EXPECT_FALSE(zplat::FileNameBefore("a", "a"));
    EXPECT_FALSE(zplat::FileNameBefore("A", "A"));
}

}  // namespace
