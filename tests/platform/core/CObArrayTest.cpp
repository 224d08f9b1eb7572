// CObArray: null slots, growth, and that a failed growth leaves the array exactly as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/AllocationFaults.h"
#include "platform/core/CObArray.h"
#include "platform/core/MemoryException.h"

namespace {

// Compares the complete slot list of a CObArray with a vector written out by hand, so a stray
// write or a lost slot shows up as well as a wrong return value. The objects serve only as
// distinct addresses and belong to the fixture, which outlives the arrays local to the test
// bodies. Allocation faults are state shared between tests, so the fixture clears them before and
// after each one. The failure tests arm a fault, expect CMemoryException from a growth and then
// check that the earlier slots are still there.
class CObArrayTest : public ::testing::Test {
protected:
    void SetUp() override { zplat::ResetAllocationFaults(); }
    // A fault left armed by one test would otherwise make a growth in a later test throw.
    void TearDown() override { zplat::ResetAllocationFaults(); }

    // GetSize bounds the loop, so null slots stay in the result and can be told from a shorter
    // array.
    std::vector<CObject*> Slots(const CObArray& array) const {
        std::vector<CObject*> slots;
        for (INT_PTR i = 0; i < array.GetSize(); ++i) slots.push_back(array.GetAt(i));
        return slots;
    }

    CObject m_a, m_b, m_c;
};

TEST_F(CObArrayTest, OutsideTheArrayGivesNullAndIgnoresWrites) {
    CObArray array;
    array.Add(&m_a);
    EXPECT_EQ(array.GetAt(-1), nullptr);
    EXPECT_EQ(array.GetAt(1), nullptr);
    EXPECT_EQ(array[0], &m_a);
    array.SetAt(1, &m_b);
    array.SetAt(-1, &m_b);
    EXPECT_EQ(Slots(array), (std::vector<CObject*>{&m_a}));
}

TEST_F(CObArrayTest, SetAtGrowFillsWithNullSlots) {
    CObArray array;
    // Index 3 in an empty array makes the size 4, with new null slots at 0 to 2.
    array.SetAtGrow(3, &m_a);
    EXPECT_EQ(Slots(array), (std::vector<CObject*>{nullptr, nullptr, nullptr, &m_a}));
    EXPECT_EQ(array.GetUpperBound(), 3);
    array.SetAtGrow(1, &m_b);
    // A negative index is ignored: no growth and no exception.
    array.SetAtGrow(-1, &m_c);
    EXPECT_EQ(Slots(array), (std::vector<CObject*>{nullptr, &m_b, nullptr, &m_a}));
}

TEST_F(CObArrayTest, SetSizeGrowsWithNullsAndShrinks) {
    CObArray array;
    array.Add(&m_a);
    array.SetSize(3);
    EXPECT_EQ(Slots(array), (std::vector<CObject*>{&m_a, nullptr, nullptr}));
    array.SetSize(1);
    EXPECT_EQ(Slots(array), (std::vector<CObject*>{&m_a}));
    // A negative size counts as 0.
    array.SetSize(-5);
    EXPECT_TRUE(array.IsEmpty());
    EXPECT_EQ(array.GetUpperBound(), -1);
}

TEST_F(CObArrayTest, AddReturnsTheIndexAndKeepsNull) {
    CObArray array;
    EXPECT_EQ(array.Add(&m_a), 0);
    EXPECT_EQ(array.Add(nullptr), 1);
    EXPECT_EQ(array.Add(&m_b), 2);
    EXPECT_EQ(Slots(array), (std::vector<CObject*>{&m_a, nullptr, &m_b}));
}

TEST_F(CObArrayTest, CopyIsIndependentOfItsSource) {
    CObArray source;
    source.Add(&m_a);
    source.Add(nullptr);
    CObArray copy;
    copy.Add(&m_c);
    copy.Copy(source);
    source.SetAt(0, &m_b);
    source.Add(&m_c);
    EXPECT_EQ(Slots(copy), (std::vector<CObject*>{&m_a, nullptr}));
}

TEST_F(CObArrayTest, FailedGrowthLeavesTheArrayUnchanged) {
    struct Case {
        const char* what;
        std::function<void(CObArray&, CObject*)> grow;
    };
    // Each call must grow an array of two slots: Add to 3, SetAtGrow(5) to 6 and SetSize to 10.
    const Case cases[] = {
        {"Add", [](CObArray& array, CObject* p) { array.Add(p); }},
        {"SetAtGrow", [](CObArray& array, CObject* p) { array.SetAtGrow(5, p); }},
        {"SetSize", [](CObArray& array, CObject*) { array.SetSize(10); }},
    };
    for (const Case& c : cases) {
        CObArray array;
        array.Add(&m_a);
        array.Add(nullptr);
        zplat::FailAllocation(zplat::AllocSite::Collection);
        EXPECT_THROW(c.grow(array, &m_b), CMemoryException) << c.what;
        EXPECT_EQ(Slots(array), (std::vector<CObject*>{&m_a, nullptr})) << c.what;
        c.grow(array, &m_b);  // the fault fired once
        EXPECT_GT(array.GetSize(), 2) << c.what;
    }
}

TEST_F(CObArrayTest, ChangesWithinTheSizeNeverFail) {
    CObArray array;
    array.SetSize(3);
    zplat::FailAllocation(zplat::AllocSite::Collection);
    array.SetAtGrow(2, &m_a);
    array.SetAt(0, &m_b);
    array.SetSize(2);
    EXPECT_EQ(Slots(array), (std::vector<CObject*>{&m_b, nullptr}));
    // The array held three slots before it was cut to two, yet going back to three must still meet
    // the fault.
    EXPECT_THROW(array.Add(&m_c), CMemoryException);  // still armed for the next growth
}

TEST_F(CObArrayTest, SizeBeyondAnyMemoryThrowsAndLeavesTheArray) {
    CObArray array;
    array.Add(&m_a);
    EXPECT_THROW(array.SetSize(INTPTR_MAX), CMemoryException);
    // The index is one below the maximum because the size needed is index + 1, here exactly
    // INTPTR_MAX.
    EXPECT_THROW(array.SetAtGrow(INTPTR_MAX - 1, &m_b), CMemoryException);
    EXPECT_EQ(Slots(array), (std::vector<CObject*>{&m_a}));
}

}  // namespace
