/*
 * Checks a byte buffer at its edges: what construction copies for full, short, zero, negative and
 * null input, what reads outside the contents give, and whether the bytes survive growth by
 * repeated appending.
 */
#include <gtest/gtest.h>

#include <memory>

#include "outside/CBstr.h"

namespace {

TEST(CBstrTest, ByteConstructorCopiesOrGivesEmpty) {
    // The zero in second place shows that the copy goes by the given length and does not stop at a
    // terminator.
    const BYTE abBytes[] = {0x01, 0x00, 0xE8, 0xFF};
    struct Case {
        const BYTE* pBytes;
        int nLength;
        int nExpectedLength;
    };
    const Case cases[] = {
        {abBytes, 4, 4}, {abBytes, 2, 2}, {abBytes, 0, 0}, {abBytes, -1, 0}, {nullptr, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "length " << c.nLength << (c.pBytes ? "" : " null"));
        const auto pBstr = std::make_unique<CBstr>(c.pBytes, c.nLength);
        ASSERT_EQ(pBstr->GetLength(), c.nExpectedLength);
        ASSERT_NE(pBstr->GetData(), nullptr);
        for (int i = 0; i < c.nExpectedLength; ++i) EXPECT_EQ(pBstr->GetAt(i), abBytes[i]);
    }
}

TEST(CBstrTest, GetAtOutsideGivesZero) {
    const BYTE abBytes[] = {0x11, 0x22, 0x33};
    const CBstr bstr(abBytes, 3);
    for (const int nIndex : {-1, 3, 4, -100000, 1 << 30}) EXPECT_EQ(bstr.GetAt(nIndex), 0) << nIndex;
    EXPECT_EQ(CBstr().GetAt(0), 0);
}

TEST(CBstrTest, AppendGrowsOneByteAtATime) {
    CBstr bstr;
    // Going past 255 makes the cast wrap, so i = 256 appends 0 again; the check below casts the
    // same way.
    for (int i = 0; i < 300; ++i) bstr += static_cast<unsigned char>(i);
    ASSERT_EQ(bstr.GetLength(), 300);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(bstr.GetData()[i], static_cast<BYTE>(i));
}

}  // namespace
