// A group's member layout: which members become plain copies and which go through their
// variable, the bytes each copy starts at, where steps stand between copies, and the layout taken
// afresh after every change it rests on. Whether two members' cells follow one another depends on
// the pools (never under the address sanitizer), so the copies are checked against the members'
// cells, not counted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "outside/CBstr.h"
#include "outside/CZARN_Data.h"
#include "outside/CZARN_Group.h"
#include "outside/ZARN_LinkedControl.h"
#include "outside/ZARN_MemberLayout.h"

namespace {

class Silent final : public IZARN_LinkedControl {
public:
    void ShowValues(const char*, const LONG*, int) override {}
    void InitFromVariable(const char*, SHORT, const LONG*, int) override {}
};

// What one member of the group is made of, before the layout is taken.
enum class Kind {
    Plain,         // holds as many values as it takes
    MustGrow,      // takes more values than it holds
    Linked,        // a control is linked
    NotAVariable,  // a byte string
};

struct Member {
    int nPosition;
    Kind kind;
    SHORT sCount;
};

struct Expected {
    CZARN_Data* pVariable;  // null: not a variable
    int nPosition;
    std::size_t nFirstByte;
    int nCount;     // max(0, m_sValueCount)
    bool bThrough;  // a step, not a copy
};

// The copy that holds byte nByte, or null.
const zarn::ZARN_PlainCopy* CopyOf(const zarn::ZARN_MemberLayout& layout, std::size_t nByte) {
    for (std::size_t k = 0; k < layout.CopyCount(); ++k) {
        const zarn::ZARN_PlainCopy& copy = layout.Copies()[k];
        if (nByte >= copy.nFirstByte && nByte < copy.nFirstByte + copy.nCount) return &copy;
    }
    return nullptr;
}

// Each plain member's bytes go to its own cells through the copies, which come in byte order and
// hold no other byte; the others are the steps, in walk order, each after exactly the copies of
// the bytes before it; and no two copies in a row could have been one.
void ExpectLayoutOf(const zarn::ZARN_MemberLayout& layout, const std::vector<Expected>& members) {
    std::size_t nStep = 0, nPlainBytes = 0, nBytes = 0;
    for (const Expected& m : members) {
        SCOPED_TRACE("position " + std::to_string(m.nPosition));
        if (m.pVariable == nullptr) continue;
        nBytes += static_cast<std::size_t>(m.nCount);
        if (m.bThrough) {
            ASSERT_LT(nStep, layout.StepCount());
            const zarn::ZARN_VariableStep& step = layout.Steps()[nStep++];
            EXPECT_EQ(step.pVariable, m.pVariable);
            EXPECT_EQ(step.wPosition, m.nPosition);
            std::size_t nBefore = 0;
            while (nBefore < layout.CopyCount() && layout.Copies()[nBefore].nFirstByte < m.nFirstByte)
                ++nBefore;
            EXPECT_EQ(step.nCopiesBefore, nBefore);
            for (std::size_t b = m.nFirstByte; b < m.nFirstByte + m.nCount; ++b)
                EXPECT_EQ(CopyOf(layout, b), nullptr);
            continue;
        }
        nPlainBytes += static_cast<std::size_t>(m.nCount);
        for (int i = 0; i < m.nCount; ++i) {
            const zarn::ZARN_PlainCopy* pCopy = CopyOf(layout, m.nFirstByte + static_cast<std::size_t>(i));
            ASSERT_NE(pCopy, nullptr) << "value " << i;
            EXPECT_EQ(pCopy->plValues + (m.nFirstByte + static_cast<std::size_t>(i) - pCopy->nFirstByte),
                      m.pVariable->PlainLeadingValues(m.nCount) + i);
        }
    }
    EXPECT_EQ(nStep, layout.StepCount());
    std::size_t nCopied = 0;
    for (std::size_t k = 0; k < layout.CopyCount(); ++k) {
        const zarn::ZARN_PlainCopy& copy = layout.Copies()[k];
        EXPECT_GT(copy.nCount, 0u);
        nCopied += copy.nCount;
        if (k == 0) continue;
        const zarn::ZARN_PlainCopy& before = layout.Copies()[k - 1];
        EXPECT_LE(before.nFirstByte + before.nCount, copy.nFirstByte);
        if (before.plValues + before.nCount != copy.plValues ||
            before.nFirstByte + before.nCount != copy.nFirstByte)
            continue;
        bool bStepBetween = false;
        for (std::size_t s = 0; s < layout.StepCount(); ++s)
            bStepBetween |= layout.Steps()[s].nCopiesBefore == k;
        EXPECT_TRUE(bStepBetween) << "copies " << k - 1 << " and " << k << " could be one";
    }
    EXPECT_EQ(nCopied, nPlainBytes);
    EXPECT_EQ(layout.Bytes(), nBytes);
    EXPECT_EQ(layout.LastPosition(), members.empty() ? -1 : members.back().nPosition);
}

struct LayoutWorld {
    explicit LayoutWorld(const std::vector<Member>& members) : group("G", 0, 0, 0) {
        for (const Member& m : members) {
            if (m.kind == Kind::NotAVariable) {
                group.SetElementAt(m.nPosition, &notAVariable);
                expected.push_back({nullptr, m.nPosition, 0, 0, false});
                continue;
            }
            vars.push_back(std::make_unique<CZARN_Data>(nullptr, "V", 0));
            CZARN_Data& v = *vars.back();
            v.m_sValueCount = m.sCount;
            const int nCount = m.sCount > 0 ? m.sCount : 0;
            if (m.kind != Kind::MustGrow && nCount > 1) v.SetSingleValue(5, nCount - 1);
            if (m.kind == Kind::Linked) v.AddLinkControl("C", static_cast<IZARN_LinkedControl*>(&control));
            group.SetElementAt(m.nPosition, &v);
            expected.push_back(
                {&v, m.nPosition, nBytes, nCount, m.kind == Kind::Linked || m.kind == Kind::MustGrow});
            nBytes += static_cast<std::size_t>(nCount);
        }
    }
    Silent control;
    CBstr notAVariable;
    std::vector<std::unique_ptr<CZARN_Data>> vars;
    CZARN_Group group;
    std::vector<Expected> expected;
    std::size_t nBytes = 0;
};

TEST(ZARN_MemberLayout, CopiesPlainMembersAndStepsThroughTheOthers) {
    struct Case {
        const char* pszName;
        std::vector<Member> members;
    };
    const Case cases[] = {
        {"no member", {}},
        {"one-value members",
         {{0, Kind::Plain, 1}, {1, Kind::Plain, 1}, {2, Kind::Plain, 1}, {3, Kind::Plain, 1}}},
        {"mixed counts",
         {{0, Kind::Plain, 3},
          {1, Kind::Plain, 1},
          {2, Kind::Plain, 15},
          {3, Kind::Plain, 16},
          {4, Kind::Plain, 17}}},
        {"a linked member between plain ones",
         {{0, Kind::Plain, 1}, {1, Kind::Linked, 2}, {2, Kind::Plain, 1}}},
        {"members that must grow", {{0, Kind::MustGrow, 4}, {5, Kind::Plain, 1}, {9, Kind::MustGrow, 2}}},
        {"steps first and last", {{0, Kind::Linked, 1}, {1, Kind::Plain, 2}, {2, Kind::Linked, 1}}},
        {"steps in a row",
         {{0, Kind::Plain, 1}, {1, Kind::Linked, 1}, {2, Kind::MustGrow, 3}, {3, Kind::Plain, 1}}},
        {"zero and negative counts take no byte",
         {{0, Kind::Plain, 1},
          {1, Kind::Plain, 0},
          {2, Kind::Plain, -4},
          {3, Kind::Plain, 1},
          {4, Kind::Linked, 0}}},
        {"members that are no variable",
         {{0, Kind::NotAVariable, 0}, {3, Kind::Plain, 2}, {65535, Kind::NotAVariable, 0}}},
        {"the highest positions", {{65534, Kind::Plain, 1}, {65535, Kind::Linked, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        LayoutWorld world(c.members);
        std::uint64_t nVersion = 0;
        const zarn::ZARN_MemberLayout* pLayout = world.group.MemberLayout(nVersion);
        ASSERT_NE(pLayout, nullptr);
        EXPECT_TRUE(world.group.IsLayoutCurrent(nVersion));
        ExpectLayoutOf(*pLayout, world.expected);
    }
}

// The same variable twice in a row: its cells never follow themselves, so the second member is
// copied again after the first, as the walk stores it twice.
TEST(ZARN_MemberLayout, AVariableAtTwoPositionsIsCopiedTwice) {
    LayoutWorld world({{0, Kind::Plain, 2}});
    world.group.SetElementAt(1, world.vars[0].get());
    std::uint64_t nVersion = 0;
    const zarn::ZARN_MemberLayout* pLayout = world.group.MemberLayout(nVersion);
    ASSERT_NE(pLayout, nullptr);
    ASSERT_EQ(pLayout->CopyCount(), 2u);
    EXPECT_EQ(pLayout->Copies()[0].nFirstByte, 0u);
    EXPECT_EQ(pLayout->Copies()[1].nFirstByte, 2u);
    EXPECT_EQ(pLayout->Copies()[0].plValues, pLayout->Copies()[1].plValues);
    EXPECT_EQ(pLayout->Bytes(), 4u);
}

// Whatever the layout rests on moves it out of date, and the next layout follows the change.
TEST(ZARN_MemberLayout, IsTakenAfreshAfterEveryChangeItRestsOn) {
    struct Case {
        const char* pszName;
        void (*change)(LayoutWorld&);
    };
    const Case cases[] = {
        {"a value count raised", [](LayoutWorld& w) { w.vars[1]->m_sValueCount = static_cast<SHORT>(6); }},
        {"a value count lowered", [](LayoutWorld& w) { w.vars[0]->m_sValueCount = static_cast<SHORT>(1); }},
        {"a member linked", [](LayoutWorld& w) { w.vars[1]->AddLinkControl("C", &w.control); }},
        {"a member unlinked", [](LayoutWorld& w) { w.vars[2]->RemoveLinkControl("C"); }},
        {"values moved by growth", [](LayoutWorld& w) { w.vars[1]->SetSingleValue(1, 40); }},
        {"a value size lowered from outside", [](LayoutWorld& w) { w.vars[0]->m_dwValueSize = 1; }},
        {"a member replaced", [](LayoutWorld& w) { w.group.SetElementAt(1, w.vars[3].get()); }},
        {"a member removed", [](LayoutWorld& w) { w.group.SetElementAt(0, nullptr); }},
        {"a member placed past the others",
         [](LayoutWorld& w) { w.group.SetElementAt(900, w.vars[1].get()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        LayoutWorld world(
            {{0, Kind::Plain, 3}, {1, Kind::Plain, 1}, {2, Kind::Linked, 1}, {7, Kind::Plain, 1}});
        std::uint64_t nVersion = 0;
        ASSERT_NE(world.group.MemberLayout(nVersion), nullptr);
        c.change(world);
        EXPECT_FALSE(world.group.IsLayoutCurrent(nVersion));
        const zarn::ZARN_MemberLayout* pLayout = world.group.MemberLayout(nVersion);
        ASSERT_NE(pLayout, nullptr);
        EXPECT_TRUE(world.group.IsLayoutCurrent(nVersion));
        // The members as they are now.
        std::vector<Expected> expected;
        std::size_t nBytes = 0;
        for (CObject* p = world.group.GetFirstElement(); p != nullptr; p = world.group.GetNextElement()) {
            auto* pVariable = static_cast<CZARN_Data*>(p);
            const int nCount = pVariable->m_sValueCount > 0 ? pVariable->m_sValueCount : 0;
            expected.push_back({pVariable, world.group.GetWalkPosition(), nBytes, nCount,
                                pVariable->PlainLeadingValues(nCount) == nullptr});
            nBytes += static_cast<std::size_t>(nCount);
        }
        ExpectLayoutOf(*pLayout, expected);
    }
}

}  // namespace
