// Windows-form paths onto the host file system: separators, the drive setting, ".." at a
// drive's root, names found without regard to case, and the paths that name nothing here.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FilesFixture.h"
#include "platform/files/HostPath.h"

namespace files_test {
namespace {

class HostPathTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        MakeFolder("Projects/Show1");
        MakeFile("Templates/a.desc");
        MakeFolder("Data");
        MakeFolder("DATA");
        MakeFolder("\xC9t\xE9");  // "Été" in the code page
        MakeFolder("\x9F");       // capital y with diaeresis, whose small letter is 0xFF
    }

    // "<root>" in a case stands for the temporary folder in host form, "<win>" for it in Windows form.
    std::string Expand(std::string text) const {
        for (const auto& [marker, value] :
             {std::pair<std::string, std::string>{"<root>", root.string()},
              std::pair<std::string, std::string>{"<win>", WindowsForm(root)}}) {
            for (std::size_t at; (at = text.find(marker)) != std::string::npos;)
                text.replace(at, marker.size(), value);
        }
        return text;
    }
};

struct MappingCase {
    const char* pszWindows;
    const char* pszHost;  // null: the path names nothing here
};

TEST_F(HostPathTest, DrivePathsMapBelowTheSettingsFolder) {
    const MappingCase cases[] = {
        {R"(C:\Projects\Show1\DEBUG\)", "<root>/Projects/Show1/DEBUG/"},
        {R"(c:/projects/SHOW1\debug\)", "<root>/Projects/Show1/debug/"},
        {R"(D:\templates\A.DESC)", "<root>/Templates/a.desc"},
        {R"(C:\)", "<root>/"},
        {R"(C:/)", "<root>/"},
        {R"(C:\\Projects\\\Show1)", "<root>/Projects/Show1"},
        {R"(C:\.\Projects\.\Show1\.)", "<root>/Projects/Show1"},
        {R"(C:\Missing\show1\X.desc)", "<root>/Missing/show1/X.desc"},
        {R"(C:\projects\New\Sub\)", "<root>/Projects/New/Sub/"},
        // ".." is the host file system's to resolve, but never climbs above the drive.
        {R"(C:\..\..\projects)", "<root>/Projects"},
        {R"(C:\Projects\..\..\templates)", "<root>/Projects/../Templates"},
        {R"(C:\Projects\Show1\..)", "<root>/Projects/Show1/.."},
        {R"(C:\..)", "<root>/"},
    };
    for (const MappingCase& c : cases) {
        EXPECT_EQ(zplat::MapHostPath(c.pszWindows), std::optional<std::string>(Expand(c.pszHost)))
            << c.pszWindows;
    }
}

TEST_F(HostPathTest, PathsWithoutDriveAreTakenAsTheyAre) {
    fs::current_path(root);
    const MappingCase cases[] = {
        {"<win>\\projects\\show1", "<root>/Projects/Show1"},
        {"<root>/templates/a.desc", "<root>/Templates/a.desc"},
        {"<win>\\..\\", "<root>/../"},
        {R"(projects\SHOW1)", "Projects/Show1"},
        {R"(Projects\New\)", "Projects/New/"},
        {R"(.\templates)", "Templates"},
        {".", "."},
        {R"(.\)", "./"},
        // A relative path may lead out of the current directory: it names that place.
        {R"(..\x)", "../x"},
        {R"(Projects\..\..\x)", "Projects/../../x"},
    };
    for (const MappingCase& c : cases) {
        EXPECT_EQ(zplat::MapHostPath(Expand(c.pszWindows)), std::optional<std::string>(Expand(c.pszHost)))
            << c.pszWindows;
    }
}

TEST_F(HostPathTest, CaseIsFoundByTheCodePageAndTheExactNameWins) {
    const MappingCase cases[] = {
        {R"(C:\Data)", "<root>/Data"},
        {R"(C:\DATA)", "<root>/DATA"},
        // Two folders differ only in case: the first in listing order, whose bytes sort first.
        {R"(C:\data)", "<root>/DATA"},
        {R"(C:\dAtA\new)", "<root>/DATA/new"},
        {"C:\\\xE9T\xC9", "<root>/\xC9t\xE9"},
        {"C:\\\xFF", "<root>/\x9F"},
        // Sharp s has no capital in the code page: it is not "SS".
        {"C:\\Templates\\A.DE\xDF", "<root>/Templates/A.DE\xDF"},
    };
    for (const MappingCase& c : cases) {
        EXPECT_EQ(zplat::MapHostPath(c.pszWindows), std::optional<std::string>(Expand(c.pszHost)))
            << c.pszWindows;
    }
}

TEST_F(HostPathTest, UncDeviceAndMisplacedColonNameNothing) {
    const char* const paths[] = {
        "",
        R"(\\server\share\x.desc)",
        "//server/share",
        R"(\/server\share)",
        R"(\\?\C:\Projects)",
        "C:",
        "C:Projects",
        R"(C:\Projects\a:b)",
        "a:b",
        R"(\Projects:\x)",
    };
    for (const char* pszPath : paths) {
        errno = 0;
        EXPECT_EQ(zplat::MapHostPath(pszPath), std::nullopt) << pszPath;
        EXPECT_EQ(errno, ENOENT) << pszPath;
    }
}

TEST_F(HostPathTest, DriveSettingDefaultsToTheFileSystemRoot) {
    struct SettingCase {
        const char* pszSetting;  // null: unset
        const char* pszWindows;
        const char* pszHost;
    };
    const SettingCase cases[] = {
        {nullptr, R"(C:\)", "/"},
        {nullptr, R"(C:\tmp)", "/tmp"},
        {"", R"(e:\tmp\)", "/tmp/"},
        {"<root>", R"(C:\projects)", "<root>/Projects"},
        {"<root>/", R"(C:\projects)", "<root>/Projects"},
        {"<root>/Projects", R"(Z:\show1)", "<root>/Projects/Show1"},
        {"<root>/Projects", R"(Z:\..\Templates)", "<root>/Projects/Templates"},
    };
    for (const SettingCase& c : cases) {
        const std::string setting = c.pszSetting != nullptr ? Expand(c.pszSetting) : std::string();
        driveRoot.Set(c.pszSetting != nullptr ? setting.c_str() : nullptr);
        EXPECT_EQ(zplat::MapHostPath(c.pszWindows), std::optional<std::string>(Expand(c.pszHost)))
            << (c.pszSetting != nullptr ? c.pszSetting : "(unset)") << " " << c.pszWindows;
    }
}

}  // namespace
}  // namespace files_test
