// The value storage of a variable: its bounds, what reads of unwritten positions give, and how
// m_dwValueSize follows the writes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outside/CZARN_Data.h"
#include "platform/core/AllocationFaults.h"
#include "platform/core/MemoryException.h"

namespace {

// Positions run from 0 to kMax - 1, so kMax itself is the first one that must be refused.
constexpr int kMax = CZARN_Data::kMaxValues;

// Cases that call this each start from a value size of 1, so growth in one case cannot hide a
// missing change in the next.
std::unique_ptr<CZARN_Data> NewVariable() {
    return std::make_unique<CZARN_Data>(nullptr, "VAR", 0);
}

TEST(CZARN_DataValuesTest, FreshVariableHoldsOneZero) {
    const auto pVar = NewVariable();
    EXPECT_EQ(pVar->m_dwValueSize, 1u);
    EXPECT_EQ(pVar->GetValue(0), 0);
    EXPECT_EQ(pVar->m_dwAddress, 0u);
    EXPECT_EQ(pVar->m_sLocation, 0);
    EXPECT_EQ(pVar->m_sValueCount, 1);
    EXPECT_EQ(pVar->m_wGroupOffset, 0);
    EXPECT_EQ(pVar->GetVarName(), CString("VAR"));
}

TEST(CZARN_DataValuesTest, SingleWritesWithinAndOutsideTheBound) {
    struct Case {
        int nPos;
        bool bStored;
        DWORD dwSizeAfter;
    };
    // The size after a stored write is one past its position, so writing at 5 gives 6. A refused
    // write must leave the fresh size of 1.
    const Case cases[] = {
        {0, true, 1},
        {1, true, 2},
        {5, true, 6},
        {kMax - 1, true, kMax},
        {kMax, false, 1},
        {-1, false, 1},
        {kMax + 1000, false, 1},
        {INT32_MIN, false, 1},
        {INT32_MAX, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPos);
        const auto pVar = NewVariable();
        pVar->SetSingleValue(-77, c.nPos);
        // A refused position is read back as well: the read must give 0 there, neither the -77 nor
        // whatever lies outside the storage.
        EXPECT_EQ(pVar->GetValue(c.nPos), c.bStored ? -77 : 0);
        EXPECT_EQ(pVar->m_dwValueSize, c.dwSizeAfter);
        // Nothing else moved: position 0 keeps its zero unless it was the one written.
        if (c.nPos != 0) {
            EXPECT_EQ(pVar->GetValue(0), 0);
        }
    }
}

TEST(CZARN_DataValuesTest, ReadsOfUnwrittenPositionsGiveZero) {
    const auto pVar = NewVariable();
    pVar->SetSingleValue(9, 10);
    // The write at 10 makes the size 11, so 1 and 9 lie inside it unwritten, 11 and 100 beyond it,
    // and kMax and -1 outside the bound.
    for (const int nPos : {1, 9, 11, 100, kMax - 1, kMax, -1}) EXPECT_EQ(pVar->GetValue(nPos), 0) << nPos;
    EXPECT_EQ(pVar->GetValue(10), 9);
}

TEST(CZARN_DataValuesTest, SetValuesStoresOnlyThePartWithinTheBound) {
    struct Case {
        const char* pszName;
        int nCount;
        int nFirst;
        int nStoredFrom;  // first position written, -1 when nothing is
        int nStoredTo;    // one past the last
    };
    // A run that crosses the upper bound is cut: 8 values from kMax - 3 store 1000, 1001 and 1002
    // and drop five. A negative first position refuses the whole call, even though -1 with 3
    // values would reach positions 0 and 1. Near INT_MAX, first plus count no longer fits an int,
    // so a bound check built on that sum would overflow.
    const Case cases[] = {
        {"at the start", 4, 0, 0, 4},
        {"further on", 3, 100, 100, 103},
        {"straddling the bound", 8, kMax - 3, kMax - 3, kMax},
        {"ending at the bound", 3, kMax - 3, kMax - 3, kMax},
        {"starting at the bound", 3, kMax, -1, -1},
        {"negative first", 3, -1, -1, -1},
        {"negative count", -3, 0, -1, -1},
        {"zero count", 0, 5, -1, -1},
        {"first near INT_MAX", 3, INT32_MAX - 1, -1, -1},
    };
    // Sixteen entries cover the largest count, 8, and starting at 1000 keeps each stored value
    // distinct from the zero of an unwritten position.
    std::vector<LONG> source(16);
    for (int i = 0; i < 16; ++i) source[static_cast<std::size_t>(i)] = 1000 + i;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const auto pVar = NewVariable();
        pVar->SetValues(source.data(), c.nCount, c.nFirst);
        if (c.nStoredFrom < 0) {
            EXPECT_EQ(pVar->m_dwValueSize, 1u);
            EXPECT_EQ(pVar->GetValue(0), 0);
            continue;
        }
        EXPECT_EQ(pVar->m_dwValueSize, static_cast<DWORD>(c.nStoredTo));
        for (int nPos = c.nStoredFrom; nPos < c.nStoredTo; ++nPos)
            EXPECT_EQ(pVar->GetValue(nPos), 1000 + (nPos - c.nStoredFrom)) << nPos;
        // Nothing may spill past the run. Where the run ends at kMax, this read is itself out of
        // bounds and gives zero for that reason.
        EXPECT_EQ(pVar->GetValue(c.nStoredTo), 0);
    }
}

TEST(CZARN_DataValuesTest, SetValuesWithNullArrayDoesNothing) {
    const auto pVar = NewVariable();
    pVar->SetValues(nullptr, 5, 0);
    EXPECT_EQ(pVar->m_dwValueSize, 1u);
}

TEST(CZARN_DataValuesTest, ValueSizeGrowsToHighestWriteAndNeverShrinks) {
    const auto pVar = NewVariable();
    struct Step {
        int nPos;
        DWORD dwSizeAfter;
    };
    // The steps share one variable, so their order matters: 1 after 3 and 2 after 40 land below
    // the size and leave it alone, and the refused kMax and -5 keep it at 41.
    const Step steps[] = {{0, 1}, {3, 4}, {1, 4}, {40, 41}, {2, 41}, {kMax, 41}, {-5, 41}, {kMax - 1, kMax}};
    for (const Step& s : steps) {
        // Storing the position plus one gives even position 0 a nonzero value, so a write lost
        // while growing would show up as 0 in the last loop.
        pVar->SetSingleValue(s.nPos + 1, s.nPos);
        EXPECT_EQ(pVar->m_dwValueSize, s.dwSizeAfter) << "after writing " << s.nPos;
    }
    // Every earlier write survived the growth.
    for (const int nPos : {0, 1, 2, 3, 40, kMax - 1}) EXPECT_EQ(pVar->GetValue(nPos), nPos + 1) << nPos;
}

TEST(CZARN_DataValuesTest, GetValueArrayFillsExactlyCountEntries) {
    const auto pVar = NewVariable();
    const LONG alValues[] = {5, 6, 7};
    pVar->SetValues(alValues, 3, 0);
    struct Case {
        int nCount;
        int nFirst;
        std::vector<LONG> expected;
    };
    // Entries past the held values are filled with zeros: 5 from position 1 takes 6 and 7, then
    // three zeros. The same holds when the range runs over kMax or starts far beyond it.
    const Case cases[] = {
        {3, 0, {5, 6, 7}},     {5, 1, {6, 7, 0, 0, 0}}, {2, 3, {0, 0}},
        {2, kMax - 1, {0, 0}}, {2, 1 << 30, {0, 0}},    {0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nCount << " from " << c.nFirst);
        // One guard entry past the count must stay as it was.
        std::vector<LONG> out(static_cast<std::size_t>(c.nCount) + 1, -1);
        pVar->GetValue(out.data(), c.nCount, c.nFirst);
        EXPECT_EQ(std::vector<LONG>(out.begin(), out.end() - 1), c.expected);
        EXPECT_EQ(out.back(), -1);
    }
}

// Unlike a range that runs past the end, which is zero-filled, a negative count, a negative first
// position or a null target must return without writing, so lOut keeps its -1.
TEST(CZARN_DataValuesTest, GetValueArrayWithBadArgumentsTouchesNothing) {
    const auto pVar = NewVariable();
    pVar->SetSingleValue(4, 0);
    LONG lOut = -1;
    pVar->GetValue(&lOut, -1, 0);
    pVar->GetValue(&lOut, 1, -1);
    pVar->GetValue(nullptr, 1, 0);
    EXPECT_EQ(lOut, -1);
}

// Names up to 21 bytes live inside the variable, longer ones on the heap: both read back whole.
TEST(CZARN_DataValuesTest, NamesOfEveryLengthReadBack) {
    // 20 to 23 step across the limit between inline and heap storage, and 0 covers the empty name.
    for (const std::size_t nLength : {0, 1, 15, 20, 21, 22, 23, 64, 1000}) {
        SCOPED_TRACE(nLength);
        std::string strName;
        for (std::size_t i = 0; i < nLength; ++i) strName += static_cast<char>('A' + i % 26);
        const CZARN_Data var(nullptr, CString(strName.c_str()), 0);
        EXPECT_EQ(std::string(var.GetVarName().GetString()), strName);
        EXPECT_EQ(var.GetVarName().GetLength(), static_cast<int>(nLength));
    }
    // A byte 0xFF at the end of an inline name is text like any other.
    const CZARN_Data var(nullptr, CString("ABCDEFGHIJKLMNOPQRST\xFF"), 0);
    // Twenty letters and the 0xFF make 21 bytes, the longest name kept inline, so the odd byte
    // sits in the last place a name can use there.
    EXPECT_EQ(var.GetVarName(), CString("ABCDEFGHIJKLMNOPQRST\xFF"));
}

TEST(CZARN_DataValuesTest, IndexIsKept) {
    for (const SHORT sIndex : {SHORT{0}, SHORT{-1}, SHORT{12}}) {
        const CZARN_Data var(nullptr, "ARRAY", sIndex);
        EXPECT_EQ(var.GetIndex(), sIndex);
    }
}

// The polling pass stores a block's bytes with SetLeadingBytes; it must leave a variable exactly
// as the same bytes stored one by one with SetSingleValue, growing or not.
TEST(CZARN_DataValuesTest, LeadingBytesStoreWhatSingleWritesWould) {
    // Bytes from 0x80 up check that values are widened without a sign: 0xFF must be stored as 255,
    // not -1.
    const BYTE abBytes[] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0xFF, 0x80, 17, 33, 65, 129, 255, 1, 2, 3, 4};
    struct Case {
        const char* pszName;
        std::function<void(CZARN_Data&)> prepare;
        int nCount;
    };
    // The last two cases have a size beyond the bytes written, 12 and 1001, which must not shrink
    // to the count. In the far-write case the 77 at position 1000 must survive too.
    const Case cases[] = {
        {"OneByteOnAFreshVariable", [](CZARN_Data&) {}, 1},
        {"NoBytes", [](CZARN_Data&) {}, 0},
        {"GrowingPastOneValue", [](CZARN_Data&) {}, 20},
        {"WithinWhatIsHeld",
         [](CZARN_Data& v) {
             // Negative values cannot be mistaken for stored bytes: after three bytes, positions 3
             // to 7 must still hold -4 to -8.
             const LONG al[] = {-1, -2, -3, -4, -5, -6, -7, -8};
             v.SetValues(al, 8, 0);
         },
         3},
        {"ValueSizeSetByTheSystem", [](CZARN_Data& v) { v.m_dwValueSize = 12; }, 2},
        {"AfterAFarWrite", [](CZARN_Data& v) { v.SetSingleValue(77, 1000); }, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CZARN_Data bulk(nullptr, "BULK", 0);
        CZARN_Data single(nullptr, "SINGLE", 0);
        c.prepare(bulk);
        c.prepare(single);
        bulk.SetLeadingBytes(abBytes, c.nCount);
        for (int i = 0; i < c.nCount; ++i) single.SetSingleValue(abBytes[i], i);
        EXPECT_EQ(bulk.m_dwValueSize, single.m_dwValueSize);
        // Reading up to 1100 goes past the farthest write, at 1000, so stray values behind the
        // size are compared as well.
        for (int nPos = 0; nPos < 1100; ++nPos) ASSERT_EQ(bulk.GetValue(nPos), single.GetValue(nPos)) << nPos;
    }
}

// A block whose values need more room than the variable has, when that room cannot be had:
// the variable keeps every value it held, none of the block's, as if the read never came.
TEST(CZARN_DataValuesTest, LeadingBytesThatCannotGrowLeaveEveryValueAsItWas) {
    const BYTE abBytes[] = {9, 8, 7, 6, 5};
    // Each held count is below the 5 bytes offered, so the store has to grow.
    for (int nHeld : {1, 2, 3}) {
        SCOPED_TRACE(nHeld);
        CZARN_Data variable(nullptr, "VAR", 0);
        const LONG al[] = {-1, -2, -3};
        variable.SetValues(al, nHeld, 0);
        // The fault is armed only after SetValues, which may need to allocate itself. EXPECT_THROW
        // lets the test run on when it fails, so the reset below is still reached and the fault
        // does not leak into later tests.
        zplat::FailAllocation(zplat::AllocSite::Collection);
        EXPECT_THROW(variable.SetLeadingBytes(abBytes, 5), CMemoryException);
        zplat::ResetAllocationFaults();
        EXPECT_EQ(variable.m_dwValueSize, static_cast<DWORD>(nHeld));
        // The condition also guards the index: al has three entries, and positions from nHeld on
        // are expected to be zero without reading it.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(variable.GetValue(i), i < nHeld ? al[i] : 0) << i;
    }
}

}  // namespace
