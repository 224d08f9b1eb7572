// BSTR allocation: the byte length before the text, the zero character after it, zeros inside,
// odd byte lengths, null, and the lengths that cannot be allocated.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/com/Bstr.h"

namespace {

// A BSTR points at its text, not at the start of its allocation; the byte count sits in the four
// bytes just before it. The argument must not be null.
std::uint32_t PrefixOf(BSTR bstr) {
    std::uint32_t nBytes = 0;
    std::memcpy(&nBytes, reinterpret_cast<const unsigned char*>(bstr) - sizeof nBytes, sizeof nBytes);
    return nBytes;
}

TEST(Bstr, LengthsAndTerminator) {
    struct Case {
        const char* what;
        BSTR bstr;
        UINT nChars;
        UINT nBytes;
    };
    // The character count is the byte count halved and rounded down: 3 bytes give 1, 1 byte gives
    // 0, 5 bytes give 2. The strings are allocated while this table is built, and the loop frees
    // each one after its checks.
    const Case cases[] = {
        {"text", SysAllocString(u"abc"), 3, 6},
        {"empty text", SysAllocString(u""), 0, 0},
        {"zeros inside", SysAllocStringLen(u"ab\0cd", 5), 5, 10},
        {"shorter than the text", SysAllocStringLen(u"abcdef", 2), 2, 4},
        {"null source with a length", SysAllocStringLen(nullptr, 3), 3, 6},
        {"odd byte length", SysAllocStringByteLen("abc", 3), 1, 3},
        {"one byte", SysAllocStringByteLen("a", 1), 0, 1},
        {"null bytes with a length", SysAllocStringByteLen(nullptr, 5), 2, 5},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.bstr, nullptr) << c.what;
        EXPECT_EQ(SysStringLen(c.bstr), c.nChars) << c.what;
        EXPECT_EQ(SysStringByteLen(c.bstr), c.nBytes) << c.what;
        EXPECT_EQ(PrefixOf(c.bstr), c.nBytes) << c.what;
        // A zero character right after the last byte, even after an odd one.
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.bstr);
        EXPECT_EQ(bytes[c.nBytes], 0) << c.what;
        // The terminator is a full 16-bit zero, so it takes two bytes: after 3 bytes of text, the
        // bytes at offsets 3 and 4.
        EXPECT_EQ(bytes[c.nBytes + 1], 0) << c.what;
        SysFreeString(c.bstr);
    }
}

TEST(Bstr, ContentIsKeptByteForByte) {
    BSTR zeros = SysAllocStringLen(u"ab\0cd", 5);
    // Compares all 10 bytes, since a string comparison would stop at the zero in the middle.
    EXPECT_EQ(std::memcmp(zeros, u"ab\0cd", 10), 0);
    BSTR fromNull = SysAllocStringLen(nullptr, 2);
    EXPECT_EQ(fromNull[0], 0);
    EXPECT_EQ(fromNull[1], 0);
    BSTR odd = SysAllocStringByteLen("xyz", 3);
    EXPECT_EQ(std::memcmp(odd, "xyz", 3), 0);
    SysFreeString(zeros);
    SysFreeString(fromNull);
    SysFreeString(odd);
}

TEST(Bstr, NullIsTheEmptyText) {
    // A null source gives a null BSTR, whereas u"" gives an allocated one of length 0. The length
    // functions report 0 for both.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
}

TEST(Bstr, LengthsBeyondThirtyTwoBitsGiveNull) {
    EXPECT_EQ(SysAllocStringLen(nullptr, UINT_MAX), nullptr);
    // UINT_MAX / 2 + 1 is 2147483648 characters. Doubled, that is exactly 2 to the 32nd bytes,
    // which would wrap to 0 in 32-bit arithmetic and look like a tiny request.
    EXPECT_EQ(SysAllocStringLen(nullptr, UINT_MAX / 2 + 1), nullptr);
    EXPECT_EQ(SysAllocStringByteLen(nullptr, UINT_MAX), nullptr);
    // 4294967292 bytes fit in 32 bits by themselves, but adding the four-byte length in front
    // already reaches 2 to the 32nd, before the terminator is counted.
    EXPECT_EQ(SysAllocStringByteLen(nullptr, UINT_MAX - 3), nullptr);
}

TEST(Bstr, Reallocation) {
    BSTR bstr = SysAllocString(u"first");
    ASSERT_TRUE(SysReAllocString(&bstr, u"second text"));
    EXPECT_EQ(SysStringLen(bstr), 11u);
    EXPECT_EQ(std::memcmp(bstr, u"second text", 22), 0);
    // Only two of the three source characters are taken; the zero at index 2 shows that the "c"
    // was left out.
    ASSERT_TRUE(SysReAllocStringLen(&bstr, u"abc", 2));
    EXPECT_EQ(SysStringLen(bstr), 2u);
    EXPECT_EQ(bstr[2], 0);
    // Success can leave a null pointer here, so the return value and not the pointer tells whether
    // the call worked.
    ASSERT_TRUE(SysReAllocString(&bstr, nullptr));
    EXPECT_EQ(bstr, nullptr);
    EXPECT_FALSE(SysReAllocString(nullptr, u"x"));

    // A failed reallocation keeps the text it had.
    bstr = SysAllocString(u"kept");
    // The variable must still hold the old string after the failure, because the checks below read
    // it and then free it.
    EXPECT_FALSE(SysReAllocStringLen(&bstr, nullptr, UINT_MAX));
    EXPECT_EQ(SysStringLen(bstr), 4u);
    SysFreeString(bstr);
}

}  // namespace
