// A group's members: the walk in position order, the expected length that follows the members'
// value counts, and a group that outlives its members.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "outside/CBstr.h"
#include "outside/CZARN_Data.h"
#include "outside/CZARN_Group.h"
#include "platform/core/AllocationFaults.h"
#include "platform/core/MemoryException.h"

namespace {

std::vector<CObject*> Walk(CZARN_Group& group) {
    std::vector<CObject*> visited;
    for (CObject* p = group.GetFirstElement(); p != nullptr; p = group.GetNextElement()) visited.push_back(p);
    return visited;
}

class CZARN_GroupTest : public ::testing::Test {
protected:
    CZARN_GroupTest() : group("BLOCK", 3, 0x100, 64) {
        for (int i = 0; i < 5; ++i) vars.push_back(std::make_unique<CZARN_Data>(nullptr, "V", 0));
    }
    CObject* V(int i) { return vars[static_cast<std::size_t>(i)].get(); }
    CZARN_Data& Var(int i) { return *vars[static_cast<std::size_t>(i)]; }

    CZARN_Group group;
    std::vector<std::unique_ptr<CZARN_Data>> vars;
};

TEST_F(CZARN_GroupTest, KeepsWhatItWasCreatedWith) {
    EXPECT_EQ(group.GetName(), CString("BLOCK"));
    EXPECT_EQ(group.GetStartLocation(), 3);
    EXPECT_EQ(group.GetStartAdress(), 0x100u);
    EXPECT_EQ(group.GetSize(), 64u);
    EXPECT_EQ(group.GetElementCount(), 0);
    EXPECT_EQ(group.GetFirstElement(), nullptr);
    EXPECT_EQ(group.GetNextElement(), nullptr);
    EXPECT_EQ(static_cast<DWORD>(group.m_dwExpectedLength), 0u);
}

TEST_F(CZARN_GroupTest, WalkVisitsMembersInAscendingPositionWithoutGaps) {
    struct Placement {
        int nIndex;
        int nVar;  // -1 places null
    };
    struct Case {
        const char* pszName;
        std::vector<Placement> placements;
        std::vector<int> expectedVars;
    };
    const Case cases[] = {
        {"ascending", {{0, 0}, {1, 1}, {2, 2}}, {0, 1, 2}},
        {"out of order", {{7, 2}, {0, 0}, {3, 1}}, {0, 1, 2}},
        {"gaps close up", {{100, 1}, {5, 0}, {65535, 2}}, {0, 1, 2}},
        {"repeated position replaces", {{2, 0}, {2, 1}, {1, 2}}, {2, 1}},
        {"null removes", {{0, 0}, {1, 1}, {2, 2}, {1, -1}}, {0, 2}},
        {"null on a free position", {{4, 0}, {9, -1}, {0, -1}}, {0}},
        {"out of range ignored", {{-1, 0}, {65536, 1}, {INT32_MAX, 2}, {INT32_MIN, 3}, {10, 4}}, {4}},
        {"same variable twice", {{1, 0}, {0, 0}}, {0, 0}},
        {"descending", {{65535, 4}, {4000, 3}, {64, 2}, {63, 1}, {0, 0}}, {0, 1, 2, 3, 4}},
        {"sparse high positions", {{65535, 2}, {65472, 1}, {30000, 0}}, {0, 1, 2}},
        {"emptied and placed again", {{70, 0}, {70, -1}, {130, 1}, {130, -1}, {70, 2}}, {2}},
        {"removing every member", {{1, 0}, {200, 1}, {1, -1}, {200, -1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CZARN_Group g("G", 0, 0, 0);
        for (const Placement& p : c.placements) g.SetElementAt(p.nIndex, p.nVar < 0 ? nullptr : V(p.nVar));
        std::vector<CObject*> expected;
        for (const int n : c.expectedVars) expected.push_back(V(n));
        EXPECT_EQ(Walk(g), expected);
        EXPECT_EQ(g.GetElementCount(), static_cast<int>(expected.size()));
        // The walk stays at its end, and GetFirstElement starts it over.
        EXPECT_EQ(g.GetNextElement(), nullptr);
        EXPECT_EQ(Walk(g), expected);
    }
}

TEST_F(CZARN_GroupTest, ChangesDuringAWalkAreSeenByPosition) {
    group.SetElementAt(10, V(0));
    group.SetElementAt(20, V(1));
    group.SetElementAt(30, V(2));
    ASSERT_EQ(group.GetFirstElement(), V(0));
    group.SetElementAt(5, V(3));   // before the cursor: not visited in this walk
    group.SetElementAt(15, V(4));  // after it: visited
    EXPECT_EQ(group.GetNextElement(), V(4));
    group.SetElementAt(20, nullptr);  // the next one goes away
    EXPECT_EQ(group.GetNextElement(), V(2));
    EXPECT_EQ(group.GetNextElement(), nullptr);

    // Emptying the group under the cursor ends the walk, never reads past the end.
    ASSERT_EQ(group.GetFirstElement(), V(3));
    for (const int nIndex : {5, 10, 15, 30}) group.SetElementAt(nIndex, nullptr);
    EXPECT_EQ(group.GetNextElement(), nullptr);
    EXPECT_EQ(group.GetFirstElement(), nullptr);
}

// A member placed behind the end of a finished walk is still given by the next call.
TEST_F(CZARN_GroupTest, AFinishedWalkSeesAMemberPlacedBehindIt) {
    group.SetElementAt(3, V(0));
    ASSERT_EQ(group.GetFirstElement(), V(0));
    ASSERT_EQ(group.GetNextElement(), nullptr);
    group.SetElementAt(1, V(1));     // before the end: not in this walk
    group.SetElementAt(4000, V(2));  // behind it
    EXPECT_EQ(group.GetNextElement(), V(2));
    EXPECT_EQ(group.GetNextElement(), nullptr);
}

TEST_F(CZARN_GroupTest, FailedGrowthLeavesTheGroupUnchanged) {
    for (int i = 0; i < 3; ++i) group.SetElementAt(i, V(i));
    ASSERT_EQ(static_cast<DWORD>(group.m_dwExpectedLength), 3u);
    for (const int nIndex : {64, 65535}) {  // positions whose storage does not exist yet
        SCOPED_TRACE(nIndex);
        zplat::FailAllocation(zplat::AllocSite::Collection);
        EXPECT_THROW(group.SetElementAt(nIndex, V(3)), CMemoryException);
        zplat::ResetAllocationFaults();
        EXPECT_EQ(Walk(group), (std::vector<CObject*>{V(0), V(1), V(2)}));
        EXPECT_EQ(group.GetElementCount(), 3);
        EXPECT_EQ(static_cast<DWORD>(group.m_dwExpectedLength), 3u);
    }
    group.SetElementAt(64, V(3));
    EXPECT_EQ(Walk(group), (std::vector<CObject*>{V(0), V(1), V(2), V(3)}));
}

TEST_F(CZARN_GroupTest, NextOnAFreshGroupStartsAtTheFirst) {
    group.SetElementAt(1, V(1));
    group.SetElementAt(0, V(0));
    EXPECT_EQ(group.GetNextElement(), V(0));
    EXPECT_EQ(group.GetNextElement(), V(1));
    EXPECT_EQ(group.GetNextElement(), nullptr);
}

TEST_F(CZARN_GroupTest, ExpectedLengthIsTheSumOfPositiveValueCounts) {
    struct Case {
        const char* pszName;
        std::vector<SHORT> counts;  // of variables 0.. placed at positions 0..
        DWORD dwExpected;
    };
    const Case cases[] = {
        {"fresh variables count one each", {1, 1, 1}, 3},
        {"sizes add up", {4, 0, 12}, 16},
        {"negative counts count zero", {-3, 5, SHORT{-32768}}, 5},
        {"largest counts", {32767, 32767}, 65534},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CZARN_Group g("G", 0, 0, 0);
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            Var(static_cast<int>(i)).m_sValueCount = c.counts[i];
            g.SetElementAt(static_cast<int>(i), V(static_cast<int>(i)));
        }
        EXPECT_EQ(static_cast<DWORD>(g.m_dwExpectedLength), c.dwExpected);
    }
}

TEST_F(CZARN_GroupTest, ExpectedLengthFollowsEveryChange) {
    DWORD dwLength = group.m_dwExpectedLength;
    EXPECT_EQ(dwLength, 0u);

    group.SetElementAt(0, V(0));
    EXPECT_EQ(static_cast<DWORD>(group.m_dwExpectedLength), 1u);

    // The member's count is written directly, as the registry does when it reads a description.
    Var(0).m_sValueCount = static_cast<SHORT>(8);
    EXPECT_EQ(static_cast<DWORD>(group.m_dwExpectedLength), 8u);

    group.SetElementAt(1, V(0));  // the same variable placed twice counts twice
    EXPECT_EQ(static_cast<DWORD>(group.m_dwExpectedLength), 16u);

    ++Var(0).m_sValueCount;
    EXPECT_EQ(static_cast<DWORD>(group.m_dwExpectedLength), 18u);
    Var(0).m_sValueCount -= 10;
    EXPECT_EQ(static_cast<DWORD>(group.m_dwExpectedLength), 0u);

    Var(0).m_sValueCount = static_cast<SHORT>(2);
    group.SetElementAt(1, V(1));  // replaces the second placement with a one-value variable
    EXPECT_EQ(static_cast<DWORD>(group.m_dwExpectedLength), 3u);

    group.SetElementAt(0, nullptr);
    EXPECT_EQ(static_cast<DWORD>(group.m_dwExpectedLength), 1u);

    // A change to a variable outside the group leaves the length as it is.
    Var(4).m_sValueCount = static_cast<SHORT>(99);
    EXPECT_EQ(static_cast<DWORD>(group.m_dwExpectedLength), 1u);
}

TEST_F(CZARN_GroupTest, MembersThatAreNoVariableCountZero) {
    CBstr notAVariable;
    group.SetElementAt(0, &notAVariable);
    group.SetElementAt(1, V(0));
    EXPECT_EQ(static_cast<DWORD>(group.m_dwExpectedLength), 1u);
    EXPECT_EQ(Walk(group), (std::vector<CObject*>{&notAVariable, V(0)}));
}

// Placing tells variables by their exact type first; a class derived from CZARN_Data is still
// a variable and its values count.
TEST_F(CZARN_GroupTest, MembersDerivedFromAVariableCountTheirValues) {
    struct DerivedVariable final : CZARN_Data {
        DerivedVariable() : CZARN_Data(nullptr, "D", 0) {}
    };
    DerivedVariable derived;
    derived.m_sValueCount = static_cast<SHORT>(5);
    group.SetElementAt(0, &derived);
    group.SetElementAt(1, V(0));
    EXPECT_EQ(static_cast<DWORD>(group.m_dwExpectedLength), 6u);
}

// The registry deletes every variable before any group. A group that looked at its members on
// the way out would read freed memory here (a use-after-free under the sanitizers).
TEST(CZARN_GroupTeardownTest, GroupOutlivesItsDeletedMembers) {
    auto* pGroup = new CZARN_Group("G", 0, 0, 0);
    std::vector<CZARN_Data*> members;
    for (int i = 0; i < 100; ++i) {
        members.push_back(new CZARN_Data(nullptr, "V", 0));
        pGroup->SetElementAt(i, members.back());
    }
    ASSERT_EQ(static_cast<DWORD>(pGroup->m_dwExpectedLength), 100u);
    pGroup->GetFirstElement();  // a walk left half-way
    pGroup->GetNextElement();
    for (CZARN_Data* pVar : members) delete pVar;
    delete pGroup;
}

}  // namespace
