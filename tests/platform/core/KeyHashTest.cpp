// The registry's name hash: the fused upper-case-and-hash must write exactly CString's upper
// case and give exactly the hash of what it wrote, for every length around the word size and
// for bytes that only the code page's table folds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/KeyHash.h"
#include "tests/support/PageEndText.h"

namespace {

using zarn::test::PageEndText;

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

// The zero-terminated form reads the name in aligned words: it must give the same text, length
// and hash wherever the name starts in a word, leave the rest of its last word zero, and refuse a
// name longer than its room.
TEST(KeyHashTest, UpperCaseAndHashNameAgreesAtEveryPlaceInAWord) {
    constexpr std::size_t kRoom = 256;
    for (const std::string& name : Names()) {
        CString expected(name.c_str());
        expected.MakeUpper();
        for (std::size_t nPlace = 0; nPlace < 8; ++nPlace) {
            alignas(8) char source[kRoom + 16] = {};
            std::memset(source, 'x', sizeof(source));  // no zero byte but the name's own
            std::memcpy(source + nPlace, name.c_str(), name.size() + 1);
            char written[kRoom + 8];
            std::memset(written, 0x55, sizeof(written));
            zplat::HashedName hashed{};
            ASSERT_TRUE(zplat::UpperCaseAndHashName(source + nPlace, written, kRoom, hashed)) << name;
            EXPECT_EQ(hashed.nLength, name.size()) << name << " at " << nPlace;
            EXPECT_EQ(std::string(written, hashed.nLength), std::string(expected.View()))
                << name << " at " << nPlace;
            EXPECT_EQ(hashed.nHash, zplat::HashKey(expected.View())) << name << " at " << nPlace;
            for (std::size_t i = name.size(); i % 8 != 0; ++i)
                EXPECT_EQ(written[i], '\0') << name << " " << i;
        }
    }
}

TEST(KeyHashTest, UpperCaseAndHashNameRefusesANameLongerThanItsRoom) {
    for (const std::size_t nRoom :
         {std::size_t{0}, std::size_t{7}, std::size_t{8}, std::size_t{16}, std::size_t{21}}) {
        for (std::size_t nLength = 0; nLength <= nRoom + 9; ++nLength) {
            const std::string name(nLength, 'q');
            std::vector<char> written(nRoom + 8);
            zplat::HashedName hashed{};
            EXPECT_EQ(zplat::UpperCaseAndHashName(name.c_str(), written.data(), nRoom, hashed),
                      nLength <= nRoom)
                << nLength << " in " << nRoom;
        }
    }
}

// A name whose zero byte is the last byte of its page, or whose first byte is the first of its
// page, with a page after or before it that may not be read: the aligned reads stay on the page.
TEST(KeyHashTest, UpperCaseAndHashNameReadsNothingBeyondTheNamesPage) {
    PageEndText page;
    for (const std::string& name : Names()) {
        CString expected(name.c_str());
        expected.MakeUpper();
        for (const char* pszPlaced : {page.AtEnd(name), page.AtStart(name)}) {
            char written[264];
            zplat::HashedName hashed{};
            ASSERT_TRUE(zplat::UpperCaseAndHashName(pszPlaced, written, 256, hashed)) << name;
            EXPECT_EQ(std::string(written, hashed.nLength), std::string(expected.View())) << name;
            EXPECT_EQ(hashed.nHash, zplat::HashKey(expected.View())) << name;
        }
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
