// The C run-time's folder calls on Windows-form paths: results and errno, the current
// directory that _chdir really moves, and _mkdir making only the last level.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "FilesFixture.h"
#include "platform/files/CStdioFile.h"
#include "platform/files/Folders.h"

namespace files_test {
namespace {

using FoldersTest = FilesTest;

struct CallCase {
    const char* pszPath;
    int nResult;
    int nErrno;  // when the result is -1
};

TEST_F(FoldersTest, ChdirMovesTheProcessOrFailsWithErrno) {
    MakeFolder("Show1/DEBUG");
    MakeFile("plain.txt");
    const CallCase cases[] = {
        {R"(C:\Show1\DEBUG\)", 0, 0},
        {R"(c:/show1/debug)", 0, 0},
        {R"(C:\Show1\Missing\)", -1, ENOENT},
        {R"(C:\plain.txt)", -1, ENOTDIR},
        {R"(\\server\share\)", -1, ENOENT},
        {"C:Show1", -1, ENOENT},
        {"", -1, ENOENT},
        {nullptr, -1, EINVAL},
    };
    for (const CallCase& c : cases) {
        // A successful _chdir moves the whole process, so each case starts again from root. The
        // check after a failure relies on that as well.
        fs::current_path(root);
        errno = 0;
        EXPECT_EQ(_chdir(c.pszPath), c.nResult) << (c.pszPath ? c.pszPath : "(null)");
        // The expected folder has the case found on disk, even for the path given as
        // "c:/show1/debug".
        if (c.nResult == 0) {
            EXPECT_EQ(fs::current_path(), root / "Show1/DEBUG") << c.pszPath;
        } else {
            EXPECT_EQ(errno, c.nErrno) << (c.pszPath ? c.pszPath : "(null)");
            EXPECT_EQ(fs::current_path(), root) << "a failed _chdir stays where it was";
        }
    }
}

TEST_F(FoldersTest, RelativePathsFollowTheDirectoryChdirMovedTo) {
    MakeFolder("Show1/DEBUG");
    ASSERT_EQ(_chdir(R"(C:\Show1)"), 0);
    // Each call starts from where the one before it ended: "debug" is looked up inside Show1 and
    // finds DEBUG, and "..\.." then climbs the two levels back to root, where the relative _mkdir
    // below works.
    ASSERT_EQ(_chdir("debug"), 0);
    EXPECT_EQ(fs::current_path(), root / "Show1/DEBUG");
    ASSERT_EQ(_chdir(R"(..\..)"), 0);
    EXPECT_EQ(fs::current_path(), root);
    EXPECT_EQ(_mkdir(R"(Show1\New)"), 0);
    EXPECT_TRUE(fs::is_directory(root / "Show1/New"));
}

TEST_F(FoldersTest, MkdirMakesTheLastLevelWithTheCaseGiven) {
    MakeFolder("Show1/DEBUG");
    MakeFile("Show1/notes.txt");
    // Levels above the last one are found without regard to case, so "C:\show1\Mixed" lands in
    // Show1, while the new level keeps its spelling. A name already taken in any case gives
    // EEXIST, whether a folder or a file has it.
    const CallCase cases[] = {
        {R"(C:\Show1\Logs\)", 0, 0},
        {R"(C:\show1\Mixed)", 0, 0},
        {R"(C:\Show1\DEBUG\)", -1, EEXIST},
        {R"(C:\Show1\debug)", -1, EEXIST},
        {R"(C:\SHOW1\NOTES.TXT)", -1, EEXIST},
        {R"(C:\Show2\DEBUG\)", -1, ENOENT},
        {R"(\\server\share\DEBUG)", -1, ENOENT},
        {nullptr, -1, EINVAL},
    };
    for (const CallCase& c : cases) {
        // _mkdir reports the cause only through errno, so a value left from the case before must
        // not be there to pass the check.
        errno = 0;
        EXPECT_EQ(_mkdir(c.pszPath), c.nResult) << (c.pszPath ? c.pszPath : "(null)");
        if (c.nResult != 0) {
            EXPECT_EQ(errno, c.nErrno) << (c.pszPath ? c.pszPath : "(null)");
        }
    }
    EXPECT_TRUE(fs::is_directory(root / "Show1/Logs"));
    EXPECT_TRUE(fs::is_directory(root / "Show1/Mixed"));
    // With Show2 missing, the call for Show2\DEBUG has to fail without making the parent.
    EXPECT_FALSE(fs::exists(root / "Show2"));
    int nEntries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root / "Show1")) ++nEntries;
    // The four are DEBUG and notes.txt from the setup, and Logs and Mixed from the cases.
    EXPECT_EQ(nEntries, 4) << "no second DEBUG in another case";
}

// How a description reaches its project's DEBUG folder: _chdir tests for the folder, _mkdir
// makes it when missing, then the file is written in text mode.
TEST_F(FoldersTest, DescriptionFolderIsFoundOrMadeThenWritten) {
    MakeFolder("Projects/Show1");
    // The small letters matter: the flow asks for "DEBUG" and must use this folder rather than
    // make a second one beside it.
    MakeFolder("Projects/Show2/debug");
    struct FlowCase {
        const char* pszProjectDir;
        bool bFolderExisted;
        const char* pszFile;  // below the temporary folder; null: none can be written
    };
    // The order of the rows counts: the first makes Show1's DEBUG folder, and the second, with the
    // same path, must then find it.
    const FlowCase cases[] = {
        {R"(C:\Projects\Show1\)", false, "Projects/Show1/DEBUG/LEVEL.desc"},
        {R"(C:\Projects\Show1\)", true, "Projects/Show1/DEBUG/LEVEL.desc"},
        {R"(C:\Projects\Show2\)", true, "Projects/Show2/debug/LEVEL.desc"},
        {R"(C:\Projects\Missing\)", false, nullptr},
    };
    for (const FlowCase& c : cases) {
        // An earlier round may have left the process inside a project's folder.
        fs::current_path(root);
        // The closing separator lets the file name be appended as it is.
        const std::string folder = std::string(c.pszProjectDir) + "DEBUG\\";
        const bool bExisted = _chdir(folder.c_str()) == 0;
        EXPECT_EQ(bExisted, c.bFolderExisted) << folder;
        // The result isn't looked at: when the project folder is missing, _mkdir fails and the
        // Open below reports it. _mkdir also doesn't move the process, so the file is opened by
        // its full path.
        if (!bExisted) _mkdir(folder.c_str());
        CStdioFile file;
        const bool bOpened = file.Open((folder + "LEVEL.desc").c_str(),
                                       CFile::modeCreate | CFile::modeWrite | CFile::typeText) != FALSE;
        EXPECT_EQ(bOpened, c.pszFile != nullptr) << folder;
        if (!bOpened) continue;
        file.WriteString("line\r\n");
        file.Close();
        // The text already ends its line with "\r\n", and text mode adds another carriage return
        // before the line feed.
        EXPECT_EQ(ReadBytes(root / c.pszFile), "line\r\r\n");
        // Only a _chdir that succeeded has moved the process. After _mkdir it is still in root.
        if (bExisted) {
            EXPECT_EQ(fs::current_path(), (root / c.pszFile).parent_path());
        }
    }
    EXPECT_FALSE(fs::exists(root / "Projects/Missing"));
}

}  // namespace
}  // namespace files_test
