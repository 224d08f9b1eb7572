// The host's reading of a description, and the example description and templates the demo runs
// with by default: realistic, and laid out so that every group's read finds its variables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/CZARN_DemoDescription.h"
#include "tests/demo/DemoHostFixture.h"

namespace zarn::demo {
namespace {

// Tests the demo's description reader on a small text with awkward lines, then checks that the
// shipped example files keep the layout the demo relies on. This helper returns a file's bytes
// unchanged, which the line-end checks need. A file that cannot be opened fails the test and
// yields an empty text, and the caller goes on.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(DemoDescription, ReadsTheTextAsTheControlDoes) {
    // Each line tries one reading rule. A line before the first section header is ignored. Numbers
    // are read leniently: " 2" is 2, "-0" is 0 and "3x" is 3. Slot 70000 and the line with too few
    // fields leave no group. The :NOTES; header ends the variables, so x is not read as one.
    const CZARN_DemoDescription description(
        "// a comment\r\n"
        "0;before any section;1;2;3\r\n"
        ":GROUPS;\r\n"
        "1;Preset; 2;-0;3x\r\n"
        "0;VUMeters;1;4096;4\r\n"
        "0;VUMeters;1;256;4\r\n"  // the slot again: the group is replaced
        "70000;Beyond;1;1;1\r\n"
        "2;Short;1\r\n"
        ":VARS\r\n"  // a header without ";" changes nothing
        ":VARS;\r\n"
        "left;2;1;256;0;1\r\n"
        "Right;2;1;258;0;0\n"
        "gain;1;2;0;1;0\r\n"
        "GAIN;1;2;1;1;0\r\n"  // the same name, upper-cased: the variable is updated
        ":NOTES;\r\n"
        "x;1;1;1;0;5\r\n");
    // Groups come in slot order, not text order: VUMeters has slot 0 and stands first although
    // Preset was written before it.
    ASSERT_EQ(description.Groups().size(), 2u);
    EXPECT_EQ(description.Groups()[0].strName, "VUMeters");
    EXPECT_EQ(description.Groups()[0].dwAddress, 256u);
    EXPECT_EQ(description.Groups()[1].strName, "Preset");
    EXPECT_EQ(description.Groups()[1].nLocation, 2);
    EXPECT_EQ(description.Groups()[1].dwSize, 3u);

    ASSERT_EQ(description.Variables().size(), 3u);
    EXPECT_EQ(description.Variables()[2].strName, "GAIN");
    // The second line for GAIN replaced address 0 with 1 and added no variable.
    EXPECT_EQ(description.Variables()[2].nAddress, 1);
    // A variable's last two fields are its group's slot and its position there: left ends in 0;1
    // and Right in 0;0, so RIGHT comes first. GAIN ends in 1;0 and belongs to Preset.
    const std::vector<const ZARN_DemoVariable*> meters = description.Members(description.Groups()[0]);
    ASSERT_EQ(meters.size(), 2u);
    EXPECT_EQ(meters[0]->strName, "RIGHT");  // by position
    EXPECT_EQ(meters[1]->strName, "LEFT");
    // Compares addresses: FindGroup returns the stored group itself, not a copy.
    EXPECT_EQ(description.FindGroup("Preset"), &description.Groups()[1]);
    EXPECT_EQ(description.FindGroup("preset"), nullptr) << "group names match exactly";
}

TEST(DemoDescription, AMissingFileIsReported) {
    std::string strText, strError;
    EXPECT_FALSE(CZARN_DemoDescription::ReadFile("/nonexistent/description.csv", strText, strError));
    EXPECT_NE(strError.find("/nonexistent/description.csv"), std::string::npos);
}

TEST(DemoExamples, TheDescriptionIsRealisticAndConsistent) {
    const std::string strText = FileText(ExamplesFile("description.csv"));
    // Windows line ends on every line, and comments.
    std::size_t nLines = 0;
    for (std::size_t n = strText.find('\n'); n != std::string::npos; n = strText.find('\n', n + 1)) {
        ++nLines;
        // Stops the test before n - 1 could wrap below zero on a text that begins with a line
        // feed.
        ASSERT_GT(n, 0u);
        EXPECT_EQ(strText[n - 1], '\r') << "line " << nLines;
    }
    // The loop only sees line feeds that exist, so a last line without an end needs its own check.
    EXPECT_EQ(strText.back(), '\n');
    EXPECT_NE(strText.find("\r\n//"), std::string::npos);

    const CZARN_DemoDescription description(strText);
    // A missing group ends the test here, before the helper below dereferences what FindGroup
    // returns.
    for (const char* pszGroup : CZARN_DemoHost::kLinkedGroups)
        ASSERT_NE(description.FindGroup(pszGroup), nullptr);
    const auto members = [&description](const char* pszGroup) {
        return description.Members(*description.FindGroup(pszGroup));
    };
    EXPECT_GE(members("VUMeters").size(), 4u);
    for (const ZARN_DemoVariable* pMeter : members("VUMeters"))
        EXPECT_EQ(pMeter->nValues, 2) << pMeter->strName;
    // Both groups need a single value as well as an array, so the demo shows each kind.
    for (const char* pszGroup : {"Preset", "Settings"}) {
        const auto values = members(pszGroup);
        EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](auto* p) { return p->nValues == 1; }))
            << pszGroup;
        EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](auto* p) { return p->nValues > 1; }))
            << pszGroup;
    }

    // Each group's block holds its members one after the other, at their own places in memory, so a
    // value written back lands where the group's read finds it.
    for (const ZARN_DemoGroup& group : description.Groups()) {
        // Counts the values laid out so far. A group at 256 whose members have 2 and 1 values
        // needs them at 256 and 258, and a size of 3.
        DWORD dwOffset = 0;
        for (const ZARN_DemoVariable* pVariable : description.Members(group)) {
            EXPECT_EQ(pVariable->nLocation, group.nLocation) << pVariable->strName;
            EXPECT_EQ(static_cast<DWORD>(pVariable->nAddress), group.dwAddress + dwOffset)
                << pVariable->strName;
            dwOffset += static_cast<DWORD>(pVariable->nValues);
        }
        // The size must equal the members' sum: a larger one would read past the last member, a
        // smaller one would cut it off.
        EXPECT_EQ(dwOffset, group.dwSize) << group.strName;
    }
    // A variable that names a group the description lacks is in no member list, so the sum would
    // fall short of the variable count.
    EXPECT_EQ(description.Variables().size(), [&description] {
        std::size_t n = 0;
        for (const ZARN_DemoGroup& group : description.Groups()) n += description.Members(group).size();
        return n;
    }()) << "every variable belongs to a group";
}

TEST(DemoExamples, TemplatesAndTheProjectFolderAreThere) {
    std::size_t nTemplates = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ExamplesFile("Templates"))) {
        if (entry.path().extension() != ".desc") continue;
        ++nTemplates;
        const std::string strText = FileText(entry.path());
        // Each template must contain both placeholder texts, or replacing them would change
        // nothing.
        EXPECT_NE(strText.find("TOREPLACE"), std::string::npos) << entry.path();
        EXPECT_NE(strText.find("REPLACEDISPLAYUPPER"), std::string::npos) << entry.path();
    }
    // Without this count an empty folder would pass, because the loop would check nothing.
    EXPECT_GE(nTemplates, 2u);
    EXPECT_TRUE(std::filesystem::is_directory(ExamplesFile("project")));
}

}  // namespace
}  // namespace zarn::demo
