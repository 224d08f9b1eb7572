// The registry's name hash: the fused upper-case-and-hash must write exactly CString's upper
// case and give exactly the hash of what it wrote, for every length around the word size and
// for bytes that only the code page's table folds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/KeyHash.h"

namespace {

std::vector<std::string> Names() {
    std::vector<std::string> names = {"",
                                      "a",
                                      "Gain_7",
                                      "abcdefg",
                                      "abcdefgh",
                                      "abcdefghi",
                                      "Mixer.Channel_01.Gain",
                                      "zzzzzzzzzzzzzzzz",
                                      "AZ[`{az@_~"};
    // Lengths 0 to 40, the letter pattern shifting so every byte lands on every place of a word.
    for (std::size_t n = 0; n <= 40; ++n) {
        std::string name;
        for (std::size_t i = 0; i < n; ++i) name += static_cast<char>("aZ0_m.yQ"[(i + n) % 8]);
        names.push_back(name);
    }
    // Bytes above 0x7F in the first word, the last word and a tail: accented letters, sharp s
    // and micro (no capital), the four irregular pairs, and 0xFF.
    for (const char* pszHigh : {"\xE9", "\xDF", "\xB5", "\x9A\x9C\x9E\xFF", "\xF7\xE0\xFE"}) {
        names.push_back(std::string(pszHigh) + "volume_level");
        names.push_back("volume_level_" + std::string(pszHigh));
        names.push_back("vol" + std::string(pszHigh));
    }
    names.push_back(std::string(200, 'q'));
    return names;
}

TEST(KeyHashTest, UpperCaseAndHashWritesCStringsUpperCaseAndItsHash) {
    for (const std::string& name : Names()) {
        CString expected(name.c_str());
        expected.MakeUpper();

        std::string written(name.size(), '\0');
        const std::uint64_t nHash = zplat::UpperCaseAndHashKey(name.data(), name.size(), written.data());
        EXPECT_EQ(written, std::string(expected.View())) << name;
        EXPECT_EQ(nHash, zplat::HashKey(expected.View())) << name;

        std::string inPlace = name;
        EXPECT_EQ(zplat::UpperCaseAndHashKey(inPlace.data(), inPlace.size(), inPlace.data()), nHash) << name;
        EXPECT_EQ(inPlace, written) << name;
    }
}

// The hash tells apart what a registry holds side by side: names one letter apart, names that
// differ only in length, a name and its upper case.
TEST(KeyHashTest, NeighbouringNamesHashApart) {
    const std::vector<std::string> names = {"GAIN_1",
                                            "GAIN_2",
                                            "GAIN_10",
                                            std::string("GAIN_1\0", 7),
                                            "gain_1",
                                            "",
                                            std::string(8, 'A'),
                                            std::string(9, 'A'),
                                            std::string(16, 'A')};
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t k = i + 1; k < names.size(); ++k)
            EXPECT_NE(zplat::HashKey(names[i]), zplat::HashKey(names[k])) << i << " " << k;
}

}  // namespace
