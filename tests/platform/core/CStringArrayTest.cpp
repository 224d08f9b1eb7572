// CStringArray: out-of-range access and growth with empty texts.
#include <gtest/gtest.h>

#include "platform/core/CStringArray.h"

namespace {

// Checks how CStringArray treats odd indexes, sizes and null texts: reads outside the array give
// an empty text, writes there do nothing, and growth adds empty texts.
TEST(CStringArray, OutsideTheArrayGivesEmptyAndIgnoresWrites) {
    CStringArray array;
    array.Add("a");
    EXPECT_TRUE(array.GetAt(-1).IsEmpty());
    EXPECT_TRUE(array.GetAt(1).IsEmpty());
    array.SetAt(1, "b");
    array.SetAt(-1, "b");
    // ASSERT ends the test on a wrong size, before array[0] is read.
    ASSERT_EQ(array.GetSize(), 1);
    EXPECT_STREQ(array[0], "a");
}

TEST(CStringArray, SetAtGrowFillsWithEmptyTexts) {
    CStringArray array;
    array.SetAtGrow(2, "c");
    array.SetAtGrow(-1, "x");
    ASSERT_EQ(array.GetSize(), 3);
    EXPECT_STREQ(array[0], "");
    EXPECT_STREQ(array[1], "");
    EXPECT_STREQ(array[2], "c");
    array.SetAtGrow(0, "a");
    // A null text is stored as an empty one; the slot stays and the size remains 3.
    array.SetAt(1, nullptr);
    EXPECT_EQ(array.GetSize(), 3);
    EXPECT_STREQ(array[0], "a");
    EXPECT_STREQ(array[1], "");
}

TEST(CStringArray, AddAndSetSize) {
    CStringArray array;
    EXPECT_EQ(array.Add("a"), 0);
    EXPECT_EQ(array.Add(CString("b")), 1);
    // Null still takes a slot of its own, at index 2.
    EXPECT_EQ(array.Add(static_cast<const char*>(nullptr)), 2);
    EXPECT_STREQ(array[2], "");
    array.SetSize(1);
    ASSERT_EQ(array.GetSize(), 1);
    EXPECT_STREQ(array[0], "a");
    array.SetSize(-1);
    EXPECT_TRUE(array.IsEmpty());
}

TEST(CStringArray, GetAtGivesACopy) {
    CStringArray array;
    array.Add("a");
    // The copy owns its text, so appending to it must leave slot 0 as it was.
    CString copy = array.GetAt(0);
    copy += "b";
    EXPECT_STREQ(array[0], "a");
}

}  // namespace
