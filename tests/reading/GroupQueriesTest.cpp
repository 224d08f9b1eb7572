// Looking into groups: the group object, the packed on-air data and offsets in "Preset".
#include <gtest/gtest.h>

#include <memory>

#include "outside/CBstr.h"
#include "outside/CZARN_Group.h"
#include "tests/support/ReadingFixture.h"

namespace zarn::test {
namespace {

// Loads two groups named "Preset", in slots 2 and 4, so that the tests can tell the first from the
// second, and fills the variables whose low bytes they expect back.
class GroupQueries : public ReadingFixture {
protected:
    GroupQueries() {
        Load(
            ":GROUPS;\n0;Empty;0;0;0\n2;Preset;2;0;6\n3;Meters;1;0;2\n4;Preset;3;0;1\n"
            ":VARS;\nA;2;0;0;2;0\nNONE;0;0;0;2;1\nB;3;0;0;2;2\nM;2;0;0;3;0\nLATE;1;0;0;4;0\n");
        // Values wider than a byte show the packing: 0x1234 leaves 0x34 and -1 leaves 0xFF. In B
        // below, 256 leaves 0x00.
        const LONG values[] = {0x1234, -1};
        ctrl->SetValues("", "A", reinterpret_cast<LONG_PTR>(values), 2, 0);
        const LONG b[] = {1, 256, 0x7F};
        ctrl->SetValues("", "B", reinterpret_cast<LONG_PTR>(b), 3, 0);
        ctrl->SetSingleValue("", "M", 5, 1);
    }
    // Takes ownership of what the query returned, as a host does.
    static std::unique_ptr<CBstr> Own(LONG_PTR lAddress) {
        // A result of 0 becomes an empty pointer, which the callers' ASSERT_NE catches before
        // using it.
        return std::unique_ptr<CBstr>(reinterpret_cast<CBstr*>(lAddress));
    }
    static std::vector<BYTE> Bytes(const CBstr& packed) {
        std::vector<BYTE> bytes;
        // The length bounds the loop because a zero byte is ordinary data here, not an end mark.
        for (int i = 0; i < packed.GetLength(); ++i) bytes.push_back(packed.GetAt(i));
        return bytes;
    }
};

TEST_F(GroupQueries, GetGroupFindsTheFirstGroupOfTheExactName) {
    EXPECT_EQ(ctrl->GetGroup("Preset"), reinterpret_cast<LONG_PTR>(ctrl->m_arrGroups.GetAt(2)));
    EXPECT_EQ(ctrl->GetGroup("preset"), 0);
    EXPECT_EQ(ctrl->GetGroup("absent"), 0);
    EXPECT_EQ(ctrl->GetGroup(nullptr), 0);
}

TEST_F(GroupQueries, OnAirDataPacksTheLowByteOfEveryValueInElementOrder) {
    const auto packed = Own(ctrl->GetOnAirData());
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(Bytes(*packed), (std::vector<BYTE>{0x34, 0xFF, 0x01, 0x00, 0x7F}));
    const auto meters = Own(ctrl->GetOnAirDataEx("Meters"));
    ASSERT_NE(meters, nullptr);
    // Only index 1 of M was set, so its first value is still 0.
    EXPECT_EQ(Bytes(*meters), (std::vector<BYTE>{0, 5}));
}

TEST_F(GroupQueries, AGroupWithoutElementsGivesAnEmptyStringAndAnAbsentOneNothing) {
    const auto empty = Own(ctrl->GetOnAirDataEx("Empty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetLength(), 0);
    EXPECT_EQ(ctrl->GetOnAirDataEx("meters"), 0);
    EXPECT_EQ(ctrl->GetOnAirDataEx(nullptr), 0);
}

TEST_F(GroupQueries, OffsetsLocateAVariablesFirstByteInThePresetData) {
    struct Case {
        const char* pszName;
        LONG lOffset;
    };
    // A takes bytes 0 and 1. NONE takes none, so it shares offset 2 with B. Variable names match
    // in any case, unlike group names. M belongs to another group and LATE to the second "Preset",
    // so both give -1.
    for (const Case& c :
         {Case{"a", 0}, Case{"None", 2}, Case{"B", 2}, Case{"M", -1}, Case{"LATE", -1}, Case{"absent", -1}}) {
        EXPECT_EQ(ctrl->GetOffsetForData(c.pszName), c.lOffset) << c.pszName;
    }
    // The offset indexes the packed data.
    const auto packed = Own(ctrl->GetOnAirData());
    // B starts at 2, so its third value is at index 4, the last of the five bytes.
    EXPECT_EQ(packed->GetAt(ctrl->GetOffsetForData("B") + 2), 0x7F);
}

TEST_F(GroupQueries, WithoutAPresetGroupOffsetsAndOnAirDataAreAbsent) {
    // Both groups must go, or the one in slot 4 would still answer to the name. The pointers are
    // copied before their slots are cleared.
    for (INT_PTR i : {2, 4}) ctrl->m_arrRetiredGroups.Add(ctrl->m_arrGroups.GetAt(i));
    ctrl->m_arrGroups.SetAt(2, nullptr);
    ctrl->m_arrGroups.SetAt(4, nullptr);
    EXPECT_EQ(ctrl->GetOnAirData(), 0);
    EXPECT_EQ(ctrl->GetOffsetForData("A"), -1);
}

}  // namespace
}  // namespace zarn::test
