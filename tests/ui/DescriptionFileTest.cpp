// UM_ADDNEWDESCRIPTION: the description goes to the display manager, then into
// "<ProjectDir>DEBUG\<name>.desc", written in text mode.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "control/DataManagerMessages.h"
#include "tests/platform/files/FilesFixture.h"
#include "tests/platform/files/SyscallFailure.h"
#include "tests/support/FakeDisplayManager.h"
#include "tests/support/ReadingFixture.h"

namespace zarn::test {
namespace {

namespace fs = files_test::fs;

class DescriptionFile : public ReadingFixture {
protected:
    DescriptionFile() {
        tools.tools["DISPLAYMANAGER"] = static_cast<CZARN_OleWndEx*>(&display);
        folder.MakeFolder("Show1");
        // The path ends in a backslash because "DEBUG" is joined to it directly: "...\Show1\"
        // becomes "...\Show1\DEBUG\GAIN.desc".
        tools.information["ProjectDir"] = files_test::WindowsForm(folder.root / "Show1") + "\\";
    }
    // Passes the text as WPARAM and the name as LPARAM. SendMessage returns only after the control
    // has handled the message, so the results can be checked at once and the pointers need not
    // live longer than the call.
    void Send(const char* pszDescription, const char* pszName) {
        SendMessageA(ctrl->GetSafeHwnd(), UM_ADDNEWDESCRIPTION, reinterpret_cast<WPARAM>(pszDescription),
                     reinterpret_cast<LPARAM>(pszName));
    }
    fs::path DebugFolder() const { return folder.root / "Show1" / "DEBUG"; }
    // Every file below the temporary folder, as paths relative to it.
    std::vector<std::string> Files() const {
        // Folders are passed over, so an empty result still allows an empty DEBUG folder. The
        // order of the entries is not fixed, so tests look only at the number of files.
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(folder.root))
            if (entry.is_regular_file()) found.push_back(fs::relative(entry.path(), folder.root).string());
        return found;
    }

    // Every entry of the DEBUG folder, hidden ones included, sorted.
    std::vector<std::string> DebugEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(DebugFolder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    files_test::TempFolder folder;
    FakeDisplayManager display;
};

TEST_F(DescriptionFile, GoesToTheDisplayManagerAndIntoTheDebugFolderInTextMode) {
    Send("FADER GAIN\r\nMIN 0.0\r\n", "GAIN");
    EXPECT_EQ(display.descriptions, std::vector<std::string>{"FADER GAIN\r\nMIN 0.0\r\n"});
    // The folder was missing: the first description made it.
    EXPECT_EQ(files_test::ReadBytes(DebugFolder() / "GAIN.desc"), "FADER GAIN\r\r\nMIN 0.0\r\r\n");
    EXPECT_EQ(ctrl->m_pDisplayManager, static_cast<CZARN_OleWndEx*>(&display));
    // The display manager may store a result: it was given room for one.
    EXPECT_EQ(display.nWithoutHolder, 0);
    // Once the folder exists, its existence test leaves it as the process's current directory.
    EXPECT_NE(fs::current_path(), DebugFolder());
    Send("again", "GAIN");
    EXPECT_EQ(fs::current_path(), DebugFolder());
}

TEST_F(DescriptionFile, ASecondDescriptionReplacesTheFileAndAnotherVariableGetsItsOwn) {
    Send("first, much longer than the second", "GAIN");
    Send("second", "GAIN");
    Send("other", "LEVEL");
    EXPECT_EQ(files_test::ReadBytes(DebugFolder() / "GAIN.desc"), "second");
    EXPECT_EQ(files_test::ReadBytes(DebugFolder() / "LEVEL.desc"), "other");
    EXPECT_EQ(display.descriptions.size(), 3u);
    EXPECT_EQ(DebugEntries(), (std::vector<std::string>{"GAIN.desc", "LEVEL.desc"}));
}

TEST_F(DescriptionFile, AnythingButARegularFileAtTheFilesNameStaysAndNothingIsWrittenOutside) {
    const fs::path outside = folder.MakeFile("outside.txt", "not the project's");
    fs::create_directories(DebugFolder());
    const fs::path target = DebugFolder() / "GAIN.desc";
    struct Case {
        const char* pszWhat;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a link to a file outside", [&] { fs::create_symlink(outside, target); }},
        {"a link to a missing file outside", [&] { fs::create_symlink(folder.root / "made.txt", target); }},
        {"a folder", [&] { fs::create_directory(target); }},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(target.c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        c.plant();
        const fs::file_type type = fs::symlink_status(target).type();
        display.descriptions.clear();
        Send("text", "GAIN");
        EXPECT_EQ(display.descriptions, std::vector<std::string>{"text"}) << c.pszWhat;
        EXPECT_EQ(fs::symlink_status(target).type(), type) << c.pszWhat;
        EXPECT_EQ(files_test::ReadBytes(outside), "not the project's") << c.pszWhat;
        EXPECT_FALSE(fs::exists(folder.root / "made.txt")) << c.pszWhat;
        EXPECT_EQ(DebugEntries(), std::vector<std::string>{"GAIN.desc"}) << c.pszWhat;
        fs::remove_all(target);
    }
}

// In a child process, as what goes wrong there must not end the host: a description that can't
// reach its file whole leaves the earlier file as it was, and no temporary file behind.
TEST_F(DescriptionFile, AFileThatCantBeWrittenWholeKeepsItsEarlierBytesAndTheHostLives) {
    constexpr int kNoFilter = 99;
    fs::create_directories(DebugFolder());
    const fs::path target = DebugFolder() / "GAIN.desc";
    struct Case {
        const char* pszWhat;
        std::function<int()> fault;  // 0, or why it could not be set
    };
    const Case cases[] = {
        {"the file-size limit",
         [] {
             // SIGXFSZ at its default action, which ends the process it is raised in.
             return zarn_test::LimitFileSize(4) == 0 ? 0 : 11;
         }},
        {"a rename that fails",
         [] { return files_test::FailSyscalls(files_test::RenameSyscalls(), EIO) ? 0 : kNoFilter; }},
    };
    bool bNoFilter = false;
    for (const Case& c : cases) {
        files_test::WriteBytes(target, "earlier");
        const int nResult = files_test::RunInChild([&] {
            if (const int nFault = c.fault(); nFault != 0) return nFault;
            Send("FADER GAIN\nMIN 0.0\n", "GAIN");
            return display.descriptions == std::vector<std::string>{"FADER GAIN\nMIN 0.0\n"} ? 0 : 20;
        });
        if (nResult == kNoFilter) {
            bNoFilter = true;
            continue;
        }
        EXPECT_EQ(nResult, 0) << c.pszWhat;
        EXPECT_EQ(files_test::ReadBytes(target), "earlier") << c.pszWhat;
        EXPECT_EQ(DebugEntries(), std::vector<std::string>{"GAIN.desc"}) << c.pszWhat;
    }
    if (bNoFilter) GTEST_SKIP() << "no seccomp filter here: the rename was not failed";
}

TEST_F(DescriptionFile, NamesThatWouldLeaveTheFolderGetNoFileButTheDisplayManagerHasTheText) {
    // The names cover both kinds of slash, steps upwards, a drive letter with a colon, and the two
    // names that stand for folders themselves.
    const char* const names[] = {"A\\B", "A/B", "..\\..\\Escaped", "../Escaped", "C:Escaped", ".", ".."};
    for (const char* pszName : names) Send("text", pszName);
    EXPECT_EQ(display.descriptions.size(), std::size(names));
    EXPECT_TRUE(fs::is_directory(DebugFolder()));
    // Files().front() is evaluated only when the check fails, and then there is at least one file
    // to name.
    EXPECT_TRUE(Files().empty()) << Files().front();
    // A name with dots that is still a plain name stays inside the folder.
    Send("dots", "..A.B..");
    // The name "..A.B.." followed by ".desc" gives three dots in a row. Dots are harmless as long
    // as the name is not just "." or "..".
    EXPECT_EQ(files_test::ReadBytes(DebugFolder() / "..A.B...desc"), "dots");
    EXPECT_EQ(Files().size(), 1u);
}

TEST_F(DescriptionFile, AMissingProjectFolderWritesNothingButTheDisplayManagerHasTheText) {
    tools.information["ProjectDir"] = files_test::WindowsForm(folder.root / "Gone") + "\\";
    Send("text", "GAIN");
    EXPECT_EQ(display.descriptions, std::vector<std::string>{"text"});
    EXPECT_FALSE(fs::exists(folder.root / "Gone"));  // only the last level would be made
    EXPECT_TRUE(Files().empty());
}

TEST_F(DescriptionFile, WithoutToolsOrDisplayManagerNothingHappens) {
    struct Case {
        const char* pszWhat;
        bool bTools;
        bool bDisplay;
        const char* pszText;
        const char* pszName;
    };
    const Case cases[] = {
        {"no common tools", false, true, "t", "GAIN"},
        {"no display manager", true, false, "t", "GAIN"},
        {"no text", true, true, nullptr, "GAIN"},
        {"no name", true, true, "t", nullptr},
    };
    for (const Case& c : cases) {
        // The cases share one control, so each turn sets both the tools and the display manager
        // anew and nothing is left over from the case before.
        ctrl->m_pCommonTools = c.bTools ? static_cast<CZARN_OleWndEx*>(&tools) : nullptr;
        if (c.bDisplay) {
            tools.tools["DISPLAYMANAGER"] = static_cast<CZARN_OleWndEx*>(&display);
        } else {
            tools.tools.erase("DISPLAYMANAGER");
        }
        // Keeps only the questions of this case, so the list compared below holds nothing from
        // earlier ones.
        tools.asked.clear();
        Send(c.pszText, c.pszName);
        EXPECT_TRUE(display.descriptions.empty()) << c.pszWhat;
        EXPECT_FALSE(fs::exists(DebugFolder())) << c.pszWhat;
        // Without a display manager nothing follows the question for it.
        if (c.bTools && !c.bDisplay) {
            // One question in the list means that the project folder was not asked for either.
            EXPECT_EQ(tools.asked, std::vector<std::string>{"GetTool:DISPLAYMANAGER"});
        }
    }
}

}  // namespace
}  // namespace zarn::test
