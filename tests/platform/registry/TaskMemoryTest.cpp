#include <gtest/gtest.h>

#include <cstring>

#include "platform/com/TaskMemory.h"

namespace {

TEST(TaskMemoryTest, BlocksAllocateResizeAndFree) {
    // A block of 0 bytes is a block, not a failure.
    void* pEmpty = CoTaskMemAlloc(0);
    ASSERT_NE(nullptr, pEmpty);
    CoTaskMemFree(pEmpty);

    auto* pText = static_cast<char*>(CoTaskMemRealloc(nullptr, 6));  // null allocates
    ASSERT_NE(nullptr, pText);
    std::memcpy(pText, "hello", 6);
    pText = static_cast<char*>(CoTaskMemRealloc(pText, 4096));
    ASSERT_NE(nullptr, pText);
    EXPECT_STREQ("hello", pText);                    // content kept
    EXPECT_EQ(nullptr, CoTaskMemRealloc(pText, 0));  // size 0 frees; the leak checkers see it
    CoTaskMemFree(nullptr);
}

}  // namespace
