// ZARN_InlineVector: elements move between the inline slot and the heap without being lost,
// duplicated or left constructed (the sanitizers and valgrind watch the lifetimes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outside/ZARN_InlineVector.h"

namespace {

using Names = zarn::ZARN_InlineVector<std::string, 1>;

std::vector<std::string> Contents(const Names& names) {
    return {names.begin(), names.end()};
}

TEST(ZARN_InlineVector, GrowsPastItsInlineSlotAndKeepsOrder) {
    Names names;
    EXPECT_TRUE(names.empty());
    const std::vector<std::string> expected = {"first, long enough to live on the heap", "b", "c", "d", "e"};
    for (std::string name : expected) names.push_back(std::move(name));
    EXPECT_EQ(names.size(), expected.size());
    EXPECT_EQ(Contents(names), expected);
    EXPECT_EQ(names.front(), expected.front());
}

TEST(ZARN_InlineVector, EraseIfKeepsTheOthersInOrderAndEmptiesCleanly) {
    struct Case {
        std::vector<std::string> before;
        std::string strRemove;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {{"a"}, "a", {}},
        {{"a"}, "z", {"a"}},
        {{"a", "b", "a", "c"}, "a", {"b", "c"}},
        {{"a", "b", "c"}, "c", {"a", "b"}},
        {{"x", "x", "x"}, "x", {}},
    };
    for (const Case& c : cases) {
        Names names;
        for (std::string name : c.before) names.push_back(std::move(name));
        const std::size_t nRemoved = names.EraseIf([&](const std::string& s) { return s == c.strRemove; });
        EXPECT_EQ(nRemoved, c.before.size() - c.after.size());
        EXPECT_EQ(Contents(names), c.after);
        names.push_back("again");  // usable after any removal, from the inline slot or the heap
        EXPECT_EQ(names.size(), c.after.size() + 1);
        EXPECT_EQ(*(names.end() - 1), "again");
    }
}

}  // namespace
