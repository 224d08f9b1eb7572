// The example description and templates the demo runs with by default: realistic, and laid out
// so that every group's read finds its variables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/CZARN_DemoMemoryMap.h"
#include "tests/demo/DemoHostFixture.h"

namespace zarn::demo {
namespace {

// A file that cannot be opened is recorded as a failure and gives an empty text. EXPECT is used
// because ASSERT returns without a value and so does not compile in a function that returns one.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(DemoExamples, TheDescriptionIsRealisticAndConsistent) {
    const std::string strText = FileText(ExamplesFile("description.csv"));
    // Windows line ends on every line, and comments.
    std::size_t nLines = 0;
    // Visits every line feed in turn. The ASSERT comes before the look at n - 1, which would wrap
    // round for a line feed at position 0.
    for (std::size_t n = strText.find('\n'); n != std::string::npos; n = strText.find('\n', n + 1)) {
        ++nLines;
        ASSERT_GT(n, 0u);
        EXPECT_EQ(strText[n - 1], '\r') << "line " << nLines;
    }
    // The loop above sees only lines that have a line feed; this one catches a last line without.
    EXPECT_EQ(strText.back(), '\n');
    EXPECT_NE(strText.find("\r\n//"), std::string::npos);

    const CZARN_DemoMemoryMap description(strText);
    // A missing group ends the test here, because members() below dereferences what FindGroup
    // returns.
    for (const char* pszGroup : CZARN_DemoHost::kLinkedGroups)
        ASSERT_NE(description.FindGroup(pszGroup), nullptr);
    const auto members = [&description](const char* pszGroup) {
        return description.Members(*description.FindGroup(pszGroup));
    };
    EXPECT_GE(members("VUMeters").size(), 4u);
    for (const ZARN_DemoVariable* pMeter : members("VUMeters"))
        EXPECT_EQ(pMeter->nValues, 2) << pMeter->strName;
    // Both groups need one-value and multi-value variables, so that the default demo shows both
    // kinds.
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
        // Counts the values passed so far, one address to a value. In a group at 4096, a first
        // member of two values must stand at 4096 and the next at 4098; if that one has a single
        // value, the offset ends at 3, which must be the group's size.
        DWORD dwOffset = 0;
        for (const ZARN_DemoVariable* pVariable : description.Members(group)) {
            EXPECT_EQ(pVariable->nLocation, group.nLocation) << pVariable->strName;
            EXPECT_EQ(static_cast<DWORD>(pVariable->nAddress), group.dwAddress + dwOffset)
                << pVariable->strName;
            dwOffset += static_cast<DWORD>(pVariable->nValues);
        }
        // A size larger than the sum would mean bytes in the block that belong to no member, a
        // smaller one a member cut off.
        EXPECT_EQ(dwOffset, group.dwSize) << group.strName;
    }
    // A variable in no group makes the sum too small, one counted in two groups makes it too
    // large.
    EXPECT_EQ(description.Variables().size(), [&description] {
        std::size_t n = 0;
        for (const ZARN_DemoGroup& group : description.Groups()) n += description.Members(group).size();
        return n;
    }()) << "every variable belongs to a group";
}

TEST(DemoExamples, TemplatesAndTheProjectFolderAreThere) {
    std::size_t nTemplates = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ExamplesFile("Templates"))) {
        // Other files may lie in the folder; they are neither checked nor counted.
        if (entry.path().extension() != ".desc") continue;
        ++nTemplates;
        const std::string strText = FileText(entry.path());
        // Neither marker contains the other, so each needs its own search.
        EXPECT_NE(strText.find("TOREPLACE"), std::string::npos) << entry.path();
        EXPECT_NE(strText.find("REPLACEDISPLAYUPPER"), std::string::npos) << entry.path();
    }
    // Without a minimum, a folder with no templates would pass, as the loop would check nothing.
    EXPECT_GE(nTemplates, 2u);
    EXPECT_TRUE(std::filesystem::is_directory(ExamplesFile("project")));
}

}  // namespace
}  // namespace zarn::demo
