// The byte distribution that polling passes and reloads take serves plain members from the
// group's member layout. Whatever changes between passes or while controls are shown, it must
// leave every variable, every control and the group's walk exactly as the plain walk over the
// members does, which a twin set of variables takes here side by side.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outside/CBstr.h"
#include "outside/CZARN_Data.h"
#include "outside/CZARN_Group.h"
#include "outside/ZARN_LinkedControl.h"
#include "reading/ByteDistribution.h"

namespace {

// The cases name variables by index up to 7 and one has a table of exactly this many counts, so
// lowering it means revising them.
constexpr int kVariables = 8;

// Recorder refers to its World and World contains a Recorder, so ShowValues can only be defined
// once World is complete.
struct World;

// Records what it is shown into its world's log, then runs the world's action once.
class Recorder final : public IZARN_LinkedControl {
public:
    explicit Recorder(World& world) : m_world(world) {}
    void ShowValues(const char* pszVarName, const LONG* plValues, int nCount) override;
    // Does nothing, so linking a control adds no log entry; the log holds only what passes show.
    void InitFromVariable(const char*, SHORT, const LONG*, int) override {}

private:
    // Refers back to the World that contains this control, so a World has to stay where it was
    // built.
    World& m_world;
};

// Variables V0..V7 at positions 0..7 of group "G" (one value each unless a case says otherwise),
// a second group "H", and controls that log what they are shown.
struct World {
    // The control receives a reference to a World still under construction; it only stores it,
    // which is why that is allowed here.
    World() : group("G", 0, 0, 0), other("H", 0, 0, 0), control(*this) {
        for (int i = 0; i < kVariables; ++i) {
            vars.push_back(
                std::make_unique<CZARN_Data>(nullptr, CString(("V" + std::to_string(i)).c_str()), 0));
            group.SetElementAt(i, vars.back().get());
        }
    }
    CZARN_Data& V(int i) { return *vars[static_cast<std::size_t>(i)]; }
    // "REC" is also the name the unlinking case passes to RemoveLinkControl, so the two must
    // match.
    void Link(int i) { V(i).AddLinkControl("REC", static_cast<IZARN_LinkedControl*>(&control)); }

    // Declared before the groups so that it is destroyed after them: they are given bare pointers
    // to these variables.
    std::vector<std::unique_ptr<CZARN_Data>> vars;
    CZARN_Group group;
    CZARN_Group other;
    // A group element of another type, which the walk must step over without using up a byte.
    CBstr notAVariable;
    Recorder control;
    std::vector<std::string> log;
    std::function<void(World&)> duringShow;  // run once, from the first control shown
    bool bWalks = false;                     // the twin that takes every block by the walk
};

// With one value each, V1 shown in the second pass logs "V1 47 | 40 47 15 22 29 36 43 50": V0 and
// V1 have their new bytes, and the rest still hold those of the first pass. Storing everything
// first and showing afterwards would therefore change the log.
void Recorder::ShowValues(const char* pszVarName, const LONG* plValues, int nCount) {
    std::string strEntry = pszVarName;
    for (int i = 0; i < nCount; ++i) strEntry += " " + std::to_string(plValues[i]);
    // What every variable holds at that moment: members after it are not stored yet.
    strEntry += " |";
    for (const auto& pVariable : m_world.vars) strEntry += " " + std::to_string(pVariable->GetValue(0));
    m_world.log.push_back(strEntry);
    // The hook is cleared before the action runs, so a control shown again, by the action or later
    // in the pass, can't start it twice. A moved-from std::function has an unspecified state,
    // hence the explicit null.
    if (auto action = std::move(m_world.duringShow)) {
        m_world.duringShow = nullptr;
        action(m_world);
    }
}

// The walk itself: first element, then each next one, a variable's values byte by byte.
std::size_t WalkAndDistribute(CZARN_Group& group, const std::vector<BYTE>& block) {
    // Counts every value met, including those beyond the block's end. With V6 at 4 values and a
    // block of 7 bytes the result is 11, though only 7 values are stored.
    std::size_t nByte = 0;
    CObject* pElement = group.GetFirstElement();
    // A null first element doesn't prove the group empty, so the walk asks for the next one before
    // giving up.
    if (pElement == nullptr) pElement = group.GetNextElement();
    for (; pElement != nullptr; pElement = group.GetNextElement()) {
        auto* pVariable = dynamic_cast<CZARN_Data*>(pElement);
        if (pVariable == nullptr) continue;
        // A count of zero or below skips the loop, so such a member takes no byte and the next
        // member gets it.
        for (int i = 0; i < pVariable->m_sValueCount; ++i, ++nByte) {
            if (nByte < block.size()) pVariable->SetSingleValue(block[nByte], i);
        }
        // Runs after this member's values are stored and before the next element is fetched, so
        // whatever the control changes affects the rest of this same pass. Linked members beyond
        // the block's end are shown as well.
        if (pVariable->IsLinked()) pVariable->UpdateLinkControl("All", false);
    }
    return nByte;
}

std::vector<BYTE> Block(int nBytes, int nSeed) {
    std::vector<BYTE> block;
    // The cast wraps at 256: in a 60-byte block from seed 40 the last byte is 40 + 413 = 453,
    // stored as 197. As 7 is odd, the bytes don't repeat within 256 positions, so a value stored
    // one place off is noticed.
    for (int i = 0; i < nBytes; ++i) block.push_back(static_cast<BYTE>(nSeed + 7 * i));
    return block;
}

void ExpectSame(World& distributed, World& walked) {
    for (int v = 0; v < kVariables; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(distributed.V(v).m_dwValueSize, walked.V(v).m_dwValueSize);
        // 64 positions reach past the furthest one that a case writes, 50, and past the largest
        // value count, 17. Reads beyond a variable's size have to agree too.
        for (int nPos = 0; nPos < 64; ++nPos)
            ASSERT_EQ(distributed.V(v).GetValue(nPos), walked.V(v).GetValue(nPos)) << "position " << nPos;
    }
    EXPECT_EQ(distributed.log, walked.log);
    // The group remembers where its walk stands, and callers can see it, so the distribution must
    // leave it where a real walk would.
    EXPECT_EQ(distributed.group.GetWalkPosition(), walked.group.GetWalkPosition());
}

TEST(ByteDistribution, ServesEveryChangeExactlyAsTheWalk) {
    struct Case {
        const char* pszName;
        std::function<void(World&)> setUp;          // before the first pass
        std::function<void(World&)> betweenPasses;  // after it
        std::function<void(World&)> duringShow;     // from the first control shown in the second
        int nBlock = 32;
    };
    // setUp and betweenPasses are called without a check, and calling an empty std::function
    // throws, so they need a function that does nothing. ShowValues tests duringShow first, so
    // nullptr will do there.
    auto nothing = [](World&) {};
    const Case cases[] = {
        {"plain one-value members", nothing, nothing, nullptr},
        {"mixed sizes, zero and negative",
         [](World& w) {
             // The members then take 1 + 3 + 0 + 0 + 1 + 5 + 1 + 1 = 12 bytes, and the rest of the
             // 32 go unused.
             w.V(1).m_sValueCount = static_cast<SHORT>(3);
             w.V(2).m_sValueCount = static_cast<SHORT>(0);
             w.V(3).m_sValueCount = static_cast<SHORT>(-2);
             w.V(5).m_sValueCount = static_cast<SHORT>(5);
         },
         nothing, nullptr},
        {"a block shorter than the members", [](World& w) { w.V(6).m_sValueCount = static_cast<SHORT>(4); },
         nothing, nullptr, 7},
        {"redescribed between passes", nothing,
         [](World& w) { w.V(3).m_sValueCount = static_cast<SHORT>(4); }, nullptr},
        {"grown by the host between passes", nothing, [](World& w) { w.V(2).SetSingleValue(9, 20); },
         nullptr},
        {"linked between passes", nothing, [](World& w) { w.Link(4); }, nullptr},
        {"unlinked between passes", [](World& w) { w.Link(4); },
         [](World& w) { w.V(4).RemoveLinkControl("REC"); }, nullptr},
        {"value size lowered from outside", nothing, [](World& w) { w.V(1).m_dwValueSize = 0; }, nullptr},
        {"members placed and removed between passes", nothing,
         [](World& w) {
             w.group.SetElementAt(3, nullptr);
             w.group.SetElementAt(100, &w.V(1));
             w.group.SetElementAt(50, &w.notAVariable);
         },
         nullptr},
        {"a variable in two groups", [](World& w) { w.other.SetElementAt(0, &w.V(5)); },
         [](World& w) {
             // V5 belongs to both groups, and here its count and value change through the other
             // one, so anything remembered for the first group has to notice.
             w.V(5).m_sValueCount = static_cast<SHORT>(2);
             WalkAndDistribute(w.other, Block(2, 90));
         },
         nullptr},
        {"a control changes later members", [](World& w) { w.Link(1); }, nothing,
         [](World& w) {
             // V1 is on show and V5 not yet reached: V5 now takes bytes 5 to 7 instead of byte 5
             // alone, which moves V6 to byte 8 and V7 to byte 9.
             w.V(5).m_sValueCount = static_cast<SHORT>(3);
             w.V(6).SetSingleValue(1, 50);
         }},
        {"a control places a member behind it", [](World& w) { w.Link(2); }, nothing,
         [](World& w) { w.group.SetElementAt(60, &w.V(0)); }},
        {"a control removes the next member", [](World& w) { w.Link(2); }, nothing,
         [](World& w) { w.group.SetElementAt(3, nullptr); }},
        {"a control walks the group", [](World& w) { w.Link(2); }, nothing,
         [](World& w) {
             // This moves the group's own walk back while V2 is on show, so the pass meets V2 a
             // second time: it takes byte 2 and then byte 3, and is shown twice. It ends because
             // the hook runs only once.
             w.group.GetFirstElement();
             w.group.GetNextElement();  // the walk now stands at position 1
         }},
        {"a control links a later member", [](World& w) { w.Link(0); }, nothing, [](World& w) { w.Link(6); }},
        {"many-value members, the block ending inside one",
         [](World& w) {
             // The first three take 15 + 9 + 3 = 27 bytes, so the 40-byte block runs out after 13
             // of V3's 16 values. The returned count is still the full 73.
             const SHORT counts[kVariables] = {15, 9, 3, 16, 17, 1, 8, 4};
             for (int i = 0; i < kVariables; ++i) w.V(i).m_sValueCount = counts[i];
         },
         nothing, nullptr, 40},
        {"many-value members around a linked one",
         [](World& w) {
             // Counts run from 2 to 9, 44 in all. The linked V3 takes bytes 9 to 13, and its
             // control must be shown before V4 receives anything.
             for (int i = 0; i < kVariables; ++i) w.V(i).m_sValueCount = static_cast<SHORT>(2 + i);
             w.Link(3);
         },
         nothing, nullptr, 60},
        {"a value count lowered between passes",
         [](World& w) { w.V(2).m_sValueCount = static_cast<SHORT>(6); },
         [](World& w) { w.V(2).m_sValueCount = static_cast<SHORT>(1); }, nullptr},
        {"the block ending where a member starts",
         [](World& w) { w.V(3).m_sValueCount = static_cast<SHORT>(5); }, nothing, nullptr, 3},
        {"an empty block", nothing, nothing, nullptr, 0},
        {"a variable at two positions, one after the other",
         [](World& w) {
             // V4 takes V5's place at position 5 and is met twice in a row; bytes 7 to 9 must win
             // over bytes 4 to 6.
             w.V(4).m_sValueCount = static_cast<SHORT>(3);
             w.group.SetElementAt(5, &w.V(4));
         },
         nothing, nullptr},
        {"the same variables in a second group spread in turn",
         [](World& w) {
             // Reversed order, with V7 at position 1 and V0 at position 8. Position 0 stays empty,
             // so this walk begins without a first element.
             for (int i = 0; i < kVariables; ++i) w.other.SetElementAt(kVariables - i, &w.V(i));
         },
         [](World& w) {
             w.V(2).m_sValueCount = static_cast<SHORT>(3);
             const std::vector<BYTE> block = Block(12, 60);
             // Each twin spreads the second group by its own method, so the distribution has to
             // keep two groups apart that share their variables.
             if (w.bWalks) {
                 WalkAndDistribute(w.other, block);
             } else {
                 zarn::DistributeBlock(w.other, block.data(), block.size(), false);
             }
         },
         nullptr},
        {"a group emptied and filled again between passes", nothing,
         [](World& w) {
             for (int i = 0; i < kVariables; ++i) w.group.SetElementAt(i, nullptr);
             // The same variables return in reverse with gaps, V7 at 200 up to V0 at 221, so
             // positions remembered from the first pass no longer apply.
             for (int i = 0; i < kVariables; ++i) w.group.SetElementAt(200 + 3 * i, &w.V(kVariables - 1 - i));
         },
         nullptr},
        {"a control grows a later member", [](World& w) { w.Link(1); }, nothing,
         [](World& w) { w.V(4).m_sValueCount = static_cast<SHORT>(7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        World distributed, walked;
        walked.bWalks = true;
        // Both twins get the same changes in the same order; any difference then comes from the
        // way the blocks were spread.
        for (World* pWorld : {&distributed, &walked}) c.setUp(*pWorld);
        EXPECT_EQ(zarn::DistributeBlock(distributed.group, Block(c.nBlock, 1).data(),
                                        static_cast<std::size_t>(c.nBlock), false),
                  WalkAndDistribute(walked.group, Block(c.nBlock, 1)));
        for (World* pWorld : {&distributed, &walked}) {
            c.betweenPasses(*pWorld);
            // Set only after the first pass, as controls linked in setUp are shown there already
            // and would use up the action too early.
            pWorld->duringShow = c.duringShow;
        }
        // A new seed makes every position's byte differ from the first pass, so a value that was
        // not stored again is seen.
        const std::vector<BYTE> second = Block(c.nBlock, 40);
        // Compares the returned counts as well, which include values that the block was too short
        // to fill.
        EXPECT_EQ(zarn::DistributeBlock(distributed.group, second.data(), second.size(), false),
                  WalkAndDistribute(walked.group, second));
        ExpectSame(distributed, walked);
        // A third pass takes the layout as the second left it.
        EXPECT_EQ(zarn::DistributeBlock(distributed.group, Block(c.nBlock, 80).data(),
                                        static_cast<std::size_t>(c.nBlock), false),
                  WalkAndDistribute(walked.group, Block(c.nBlock, 80)));
        ExpectSame(distributed, walked);
    }
}

}  // namespace
