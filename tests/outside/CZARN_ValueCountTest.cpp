/*
 * Checks that a variable's value count can be assigned, compared, copied and incremented like a
 * SHORT, and that the generation read beside it rises when the count changes but stays when the
 * same value is written again.
 */
#include <gtest/gtest.h>

#include "outside/CZARN_Data.h"
#include "outside/CZARN_ValueCount.h"

namespace {

TEST(CZARN_ValueCountTest, ReadsLikeAShortAndMovesTheGenerationOnChange) {
    CZARN_Data var(nullptr, "V", 0);
    const std::uint64_t nBefore = zarn::ValueCountGeneration();
    var.m_sValueCount = static_cast<SHORT>(3);
    EXPECT_GT(zarn::ValueCountGeneration(), nBefore);
    int nSeen = 0;
    for (int i = 0; i < var.m_sValueCount; ++i) ++nSeen;
    EXPECT_EQ(nSeen, 3);
    const SHORT sCopy = var.m_sValueCount;
    EXPECT_EQ(sCopy, 3);
    EXPECT_EQ(var.m_sValueCount++, 3);
    EXPECT_EQ(var.m_sValueCount, 4);

    // Writing the same count again is no change.
    const std::uint64_t nAfter = zarn::ValueCountGeneration();
    var.m_sValueCount = static_cast<SHORT>(4);
    EXPECT_EQ(zarn::ValueCountGeneration(), nAfter);
}

}  // namespace
