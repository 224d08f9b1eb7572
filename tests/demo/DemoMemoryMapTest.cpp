// The host's groups and variables, kept from the records of the control's own reader as the
// control's load keeps them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "host/CZARN_DemoMemoryMap.h"

namespace {

std::vector<std::string> Names(const std::vector<const ZARN_DemoVariable*>& variables) {
    std::vector<std::string> names;
    for (const ZARN_DemoVariable* pVariable : variables) names.push_back(pVariable->strName);
    return names;
}

std::vector<std::string> GroupNames(const CZARN_DemoMemoryMap& map) {
    std::vector<std::string> names;
    for (const ZARN_DemoGroup& group : map.Groups()) names.push_back(group.strName);
    return names;
}

TEST(DemoMemoryMap, KeepsTheRecordsAsTheControlsLoadDoes) {
    const CZARN_DemoMemoryMap map(
        "// a comment\r\n"
        "0;before any section;1;2;3\r\n"
        ":GROUPS;\r\n"
        "1;Preset; 2;-0;3x\r\n"
        "0;VUMeters;1;4096;4\r\n"
        "70000;Beyond;1;1;1\r\n"  // no such slot
        "-1;Negative;1;1;1\r\n"
        "2;Short;1\r\n"  // an incomplete record
        ":VARS\r\n"      // a header without ";" changes nothing
        ":VARS;\r\n"
        "left;2;1;256;0;1\r\n"
        "Right;2;1;258;0;0\n"
        "gain;1;2;0;1;0\r\n"
        "GAIN;1;2;1;1;0\r\n"     // the same name, upper-cased: the variable is updated
        "other;1;2;2;1;0\r\n"    // the same position: it replaces GAIN there
        "nowhere;1;0;0;7;0\r\n"  // slot 7 holds no group
        "far;1;0;0;0;65536\r\n"  // no such position
        ":NOTES;\r\n"
        "x;1;1;1;0;5\r\n");
    ASSERT_EQ(GroupNames(map), (std::vector<std::string>{"VUMeters", "Preset"}));
    EXPECT_EQ(map.Groups()[0].nIndex, 0);
    EXPECT_EQ(map.Groups()[0].dwAddress, 4096u);
    EXPECT_EQ(map.Groups()[1].nIndex, 1);
    EXPECT_EQ(map.Groups()[1].nLocation, 2);
    EXPECT_EQ(map.Groups()[1].dwAddress, 0u);
    EXPECT_EQ(map.Groups()[1].dwSize, 3u);

    ASSERT_EQ(map.Variables().size(), 6u);
    const ZARN_DemoVariable& gain = map.Variables()[2];
    EXPECT_EQ(gain.strName, "GAIN");
    EXPECT_EQ(gain.nAddress, 1);
    EXPECT_EQ(gain.nLocation, 2);
    EXPECT_EQ(gain.nValues, 1);
    EXPECT_EQ(Names(map.Members(map.Groups()[0])), (std::vector<std::string>{"RIGHT", "LEFT"}));
    EXPECT_EQ(Names(map.Members(map.Groups()[1])), (std::vector<std::string>{"OTHER"}));

    EXPECT_EQ(map.FindGroup("Preset"), &map.Groups()[1]);
    EXPECT_EQ(map.FindGroup("preset"), nullptr) << "group names match exactly";
}

TEST(DemoMemoryMap, AVariableJoinsTheGroupThatHoldsItsSlotWhenItsRecordIsRead) {
    const CZARN_DemoMemoryMap map(
        ":VARS;\nEARLY;1;0;0;0;0\n"  // slot 0 holds no group yet
        ":GROUPS;\n0;Old;1;0;2\n"
        ":VARS;\nKEPT;1;1;0;0;0\nMOVED;1;1;1;0;1\n"
        // Slot 0 is replaced: the new group starts without members; the old one is not read.
        ":GROUPS;\n0;New;1;0;2\n1;Other;1;0;1\n"
        // Placed again, a variable stays where it was placed before as well.
        ":VARS;\nMOVED;1;1;1;0;0\nMOVED;1;1;1;1;0\n");
    ASSERT_EQ(GroupNames(map), (std::vector<std::string>{"New", "Other"}));
    EXPECT_EQ(Names(map.Members(map.Groups()[0])), std::vector<std::string>{"MOVED"});
    EXPECT_EQ(Names(map.Members(map.Groups()[1])), std::vector<std::string>{"MOVED"});
    EXPECT_EQ(map.Variables().size(), 3u);
    EXPECT_EQ(map.Variables()[2].nGroupIndex, 1) << "the last record's fields";
}

TEST(DemoMemoryMap, TheTextEndsAtAZeroByteAsTheControlIsHandedIt) {
    const std::string text(":GROUPS;\n0;G;1;0;1\n:VARS;\nA;1;1;0;0;0\n\0B;1;1;0;0;1\n", 46);
    const CZARN_DemoMemoryMap map(text);
    ASSERT_EQ(map.Groups().size(), 1u);
    EXPECT_EQ(Names(map.Members(map.Groups()[0])), std::vector<std::string>{"A"});
}

// Members out of position order, over several groups and with positions taken twice, against a
// plain model: a map from position to the variable placed last there.
TEST(DemoMemoryMap, MembersComeInPositionOrderWhateverTheRecordOrder) {
    constexpr int kGroups = 3;
    constexpr int kRecords = 3000;
    std::mt19937 random(7);
    std::string text = ":GROUPS;\n";
    for (int g = 0; g < kGroups; ++g) text += std::to_string(g) + ";G" + std::to_string(g) + ";1;0;0\n";
    text += ":VARS;\n";
    std::map<int, std::map<int, std::string>> expected;
    for (int i = 0; i < kRecords; ++i) {
        const int nGroup = static_cast<int>(random() % kGroups);
        const int nPosition = static_cast<int>(random() % 2000);  // some taken twice
        const std::string strName = "V" + std::to_string(i);
        text += strName + ";1;1;0;" + std::to_string(nGroup) + ";" + std::to_string(nPosition) + "\n";
        expected[nGroup][nPosition] = strName;
    }
    const CZARN_DemoMemoryMap map(text);
    ASSERT_EQ(map.Groups().size(), static_cast<std::size_t>(kGroups));
    for (int g = 0; g < kGroups; ++g) {
        std::vector<std::string> names;
        for (const auto& [nPosition, strName] : expected[g]) names.push_back(strName);
        EXPECT_EQ(Names(map.Members(map.Groups()[static_cast<std::size_t>(g)])), names) << "group " << g;
    }
}

}  // namespace
