// Replacing a file whole: the bytes written take the file's place in one rename, or the file
// keeps its earlier bytes; nothing but a regular file of the folder is ever written, and the
// temporary file never stays behind.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "FilesFixture.h"
#include "SyscallFailure.h"
#include "platform/files/CReplacingStdioFile.h"

namespace files_test {
namespace {

constexpr UINT kCreateText = CFile::modeCreate | CFile::modeWrite | CFile::typeText;
// The drive setting makes the test's temporary folder stand for C:, so this names the same file as
// the fixture's target member, root/Show/DEBUG/VAR.desc.
constexpr char kTarget[] = R"(C:\Show\DEBUG\VAR.desc)";
constexpr char kEarlier[] = "the earlier description\r\n";

// Every entry of a folder, hidden ones included, sorted.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Uses lstat, so a link reports its own rights and not those of the file it leads to. The mask
// 07777 keeps the set-id and sticky bits beside the nine permission bits. A path that can't be
// examined gives 0.
mode_t Rights(const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

mode_t CurrentUmask() {
    // The mask can only be read by setting another one, so the second call puts the old one back
    // at once. Between the two calls the whole process runs with 022.
    const mode_t nMask = umask(022);
    umask(nMask);
    return nMask;
}

class CReplacingStdioFileTest : public FilesTest {
protected:
    // Makes the folder but not the target, so each test decides what stands at that name before
    // the file is opened.
    void SetUp() override {
        FilesTest::SetUp();
        debug = MakeFolder("Show/DEBUG");
        target = debug / "VAR.desc";
    }
    // Opens kTarget, writes the text and commits; the result of Commit.
    static BOOL Replace(const char* pszText, UINT nFlags = kCreateText) {
        // The object is destroyed before the caller sees the result. Tests that read errno after
        // this helper therefore also rely on the destructor keeping the value the failure left.
        CReplacingStdioFile file;
        if (!file.Open(kTarget, nFlags)) return FALSE;
        file.WriteString(pszText);
        return file.Commit();
    }

    fs::path debug;
    fs::path target;
};

TEST_F(CReplacingStdioFileTest, TheBytesWrittenReplaceTheFileWholeWithItsRights) {
    struct Case {
        const char* pszWhat;
        mode_t nEarlierRights;  // 0: no earlier file
        const char* pszText;
        UINT nFlags;
        std::string bytes;
        mode_t nRights;
    };
    // A file that did not exist has no rights to take over, so it gets the usual ones for a new
    // file: with a mask of 022, 0666 becomes 0644.
    const mode_t nNewRights = 0666 & ~CurrentUmask();
    // Only the line feed is translated, so "x\r\n" ends up as "x\r\r\n". Permission bits carry
    // over as they were, 0751 included, but set-id and sticky bits do not: 07755 becomes 0755.
    const Case cases[] = {
        {"a new file", 0, "a\nb", kCreateText, "a\r\nb", nNewRights},
        {"a longer earlier file", 0644, "new", kCreateText, "new", 0644},
        {"an empty text", 0600, "", kCreateText, "", 0600},
        {"rights other than the usual", 0751, "x\r\n", kCreateText, "x\r\r\n", 0751},
        {"set-id and sticky bits", 07755, "x", kCreateText, "x", 0755},
        {"binary mode", 0640, "a\nb", CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, "a\nb", 0640},
    };
    for (const Case& c : cases) {
        // Each case starts without a file, so that the rights of the case before can't carry over.
        // Removing a missing file is no error.
        fs::remove(target);
        if (c.nEarlierRights != 0) {
            WriteBytes(target, "a much longer earlier description\r\n");
            // chmod is not subject to the umask, so the earlier file has exactly the rights of the
            // case.
            ASSERT_EQ(chmod(target.c_str(), c.nEarlierRights), 0);
        }
        EXPECT_TRUE(Replace(c.pszText, c.nFlags)) << c.pszWhat;
        EXPECT_EQ(ReadBytes(target), c.bytes) << c.pszWhat;
        EXPECT_EQ(Rights(target), c.nRights) << c.pszWhat;
        // A single entry shows that the temporary file has gone as well as that the target is
        // there.
        EXPECT_EQ(Entries(debug), std::vector<std::string>{"VAR.desc"}) << c.pszWhat;
    }
}

TEST_F(CReplacingStdioFileTest, TheNameInAnotherCaseIsTheFileReplaced) {
    const fs::path level = MakeFile("Show/DEBUG/Level.desc", kEarlier);
    CReplacingStdioFile file;
    ASSERT_TRUE(file.Open(R"(C:\show\debug\LEVEL.DESC)", kCreateText));
    file.WriteString("new");
    // Close puts the written bytes in place just as Commit does, only without a result to check.
    // The destructor, in contrast, gives the bytes up.
    file.Close();
    EXPECT_EQ(ReadBytes(level), "new");
    EXPECT_EQ(Entries(debug), std::vector<std::string>{"Level.desc"});
}

TEST_F(CReplacingStdioFileTest, AHardLinkedFileIsNotWrittenOnlyItsNameReplaced) {
    const fs::path outside = MakeFile("outside.txt", "not the project's");
    // Both names now lead to one inode, so writing in place would change the outside file too. A
    // rename gives the target a new inode and takes the link count of the outside file from 2 back
    // to 1.
    fs::create_hard_link(outside, target);
    EXPECT_TRUE(Replace("new"));
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(ReadBytes(outside), "not the project's");
    EXPECT_EQ(fs::hard_link_count(outside), 1u);
}

TEST_F(CReplacingStdioFileTest, AnythingButARegularFileAtTheNameIsLeftAloneAndNothingIsWritten) {
    const fs::path outside = MakeFile("outside.txt", "not the project's");
    MakeFile("Show/DEBUG/other.desc", kEarlier);
    struct Case {
        const char* pszWhat;
        std::function<void()> plant;
    };
    // Set by the last case's plant function and read by the checks in the loop. It stays -1 for
    // the other cases, which have no reading end to look at.
    int nReader = -1;
    // A plain open for writing would follow the links, and would wait without end on the pipe that
    // has no reader. The expected refusal therefore has to come from looking at the name itself.
    const Case cases[] = {
        {"a link to a file outside", [&] { fs::create_symlink(outside, target); }},
        {"a link to a file of the folder", [&] { fs::create_symlink("other.desc", target); }},
        {"a dangling link", [&] { fs::create_symlink(root / "missing.txt", target); }},
        {"a link to a folder", [&] { fs::create_directory_symlink(root, target); }},
        {"a link to a device", [&] { fs::create_symlink("/dev/null", target); }},
        {"a folder", [&] { fs::create_directory(target); }},
        {"a pipe without reader", [&] { ASSERT_EQ(mkfifo(target.c_str(), 0644), 0); }},
        {"a pipe with a reader",
         [&] {
             ASSERT_EQ(mkfifo(target.c_str(), 0644), 0);
             // O_NONBLOCK lets the reading end open while there is no writer, and keeps the read
             // further down from waiting.
             nReader = open(target.c_str(), O_RDONLY | O_NONBLOCK);
             ASSERT_GE(nReader, 0);
         }},
    };
    for (const Case& c : cases) {
        fs::remove(target);
        c.plant();
        // symlink_status looks at the name itself, so a link counts as a link even when it
        // dangles. The link text is read only for links, because read_symlink throws on anything
        // else.
        const fs::file_status before = fs::symlink_status(target);
        const std::string link = fs::is_symlink(before) ? fs::read_symlink(target).string() : "";
        errno = 0;
        EXPECT_FALSE(Replace("written")) << c.pszWhat;
        EXPECT_EQ(errno, EACCES) << c.pszWhat;
        EXPECT_EQ(fs::symlink_status(target).type(), before.type()) << c.pszWhat;
        if (!link.empty()) {
            EXPECT_EQ(fs::read_symlink(target).string(), link) << c.pszWhat;
        }
        EXPECT_EQ(ReadBytes(outside), "not the project's") << c.pszWhat;
        EXPECT_EQ(ReadBytes(debug / "other.desc"), kEarlier) << c.pszWhat;
        // The sort compares bytes, which puts the capital V before the small o.
        EXPECT_EQ(Entries(debug), (std::vector<std::string>{"VAR.desc", "other.desc"})) << c.pszWhat;
        if (nReader >= 0) {
            char ch = 0;
            // A read of 0 means the pipe is empty and has no writer. Bytes that had arrived would
            // give 1, and a writer still holding the pipe open would give -1.
            EXPECT_EQ(read(nReader, &ch, 1), 0) << "nothing reached the pipe";
            close(nReader);
            nReader = -1;
        }
        fs::remove(target);
    }
}

TEST_F(CReplacingStdioFileTest, WhatCantBeOpenedMakesNoFile) {
    struct Case {
        const char* pszPath;
        UINT nFlags;
        int nErrno;
    };
    // The first five cases fail on their arguments: the mode has to create, write only and
    // truncate, and the path may not be null. The others fail on the place: a missing folder or a
    // server path gives ENOENT, a path that names a folder gives EACCES.
    const Case cases[] = {
        {kTarget, CFile::modeCreate | CFile::modeRead, EINVAL},
        {kTarget, CFile::modeCreate | CFile::modeReadWrite, EINVAL},
        {kTarget, CFile::modeWrite, EINVAL},
        {kTarget, CFile::modeCreate | CFile::modeWrite | CFile::modeNoTruncate, EINVAL},
        {nullptr, kCreateText, EINVAL},
        {R"(C:\NoProject\DEBUG\VAR.desc)", kCreateText, ENOENT},
        {R"(C:\Show\DEBUG\)", kCreateText, EACCES},
        {R"(C:\Show\DEBUG\..)", kCreateText, EACCES},
        {R"(\\server\share\VAR.desc)", kCreateText, ENOENT},
    };
    for (const Case& c : cases) {
        CReplacingStdioFile file;
        errno = 0;
        EXPECT_FALSE(file.Open(c.pszPath, c.nFlags)) << (c.pszPath ? c.pszPath : "null") << " " << c.nFlags;
        EXPECT_EQ(errno, c.nErrno) << (c.pszPath ? c.pszPath : "null") << " " << c.nFlags;
        // Writing to an object that is not open is ignored, and Commit then reports EBADF instead
        // of the reason Open failed.
        file.WriteString("ignored");
        errno = 0;
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(errno, EBADF);
    }
    EXPECT_TRUE(Entries(debug).empty());
    EXPECT_FALSE(fs::exists(root / "NoProject"));
}

TEST_F(CReplacingStdioFileTest, AFileGivenUpOrLeftOpenKeepsItsEarlierBytes) {
    WriteBytes(target, kEarlier);
    const fs::path other = MakeFile("Show/DEBUG/OTHER.desc", kEarlier);
    {
        CReplacingStdioFile file;
        ASSERT_TRUE(file.Open(kTarget, kCreateText));
        file.WriteString("given up");
        file.Abort();
        file.Close();  // nothing open: does nothing
        EXPECT_EQ(ReadBytes(target), kEarlier);

        ASSERT_TRUE(file.Open(kTarget, kCreateText));
        file.WriteString("left by the next Open");
        // Opening another file while one is still open gives the first one up, so its text must
        // not reach the target.
        ASSERT_TRUE(file.Open(R"(C:\Show\DEBUG\OTHER.desc)", kCreateText));
        file.WriteString("left open");
    }  // the destructor gives it up
    EXPECT_EQ(ReadBytes(target), kEarlier);
    EXPECT_EQ(ReadBytes(other), kEarlier);
    EXPECT_EQ(Entries(debug), (std::vector<std::string>{"OTHER.desc", "VAR.desc"}));
}

TEST_F(CReplacingStdioFileTest, ANameThatStopsBeingARegularFileBeforeCloseIsLeftAlone) {
    const fs::path outside = MakeFile("outside.txt", "not the project's");
    struct Case {
        const char* pszWhat;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a link", [&] { fs::create_symlink(outside, target); }},
        {"a folder", [&] { fs::create_directory(target); }},
    };
    // The name is a regular file when Open looks at it and something else when Commit does, so
    // Commit has to check again. The check in Open alone would let the rename replace the link.
    for (const Case& c : cases) {
        WriteBytes(target, kEarlier);
        CReplacingStdioFile file;
        ASSERT_TRUE(file.Open(kTarget, kCreateText));
        file.WriteString("written");
        fs::remove(target);
        c.change();
        errno = 0;
        EXPECT_FALSE(file.Commit()) << c.pszWhat;
        EXPECT_EQ(errno, EACCES) << c.pszWhat;
        EXPECT_EQ(ReadBytes(outside), "not the project's") << c.pszWhat;
        EXPECT_EQ(Entries(debug), std::vector<std::string>{"VAR.desc"}) << c.pszWhat;
        fs::remove(target);
    }
    // A file that went away meanwhile is simply made again.
    WriteBytes(target, kEarlier);
    CReplacingStdioFile file;
    ASSERT_TRUE(file.Open(kTarget, kCreateText));
    file.WriteString("again");
    fs::remove(target);
    // Unlike a link or a folder, an empty name is no obstacle for the rename.
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(ReadBytes(target), "again");
}

// In a child process: each way the bytes can fail to reach the file before the rename, and the
// rename itself failing. The earlier bytes stay, the temporary file goes, and the process lives.
TEST_F(CReplacingStdioFileTest, AFailureOnTheWayKeepsTheEarlierBytesAndRemovesTheTemporaryFile) {
    // Lies apart from the other codes the child returns, so a system that refuses the filter is
    // told from a failed check.
    constexpr int kNoFilter = 99;
    struct Case {
        const char* pszWhat;
        std::function<int()> fault;  // in the child, before Open: 0, or why it could not be set
        int nErrno;
    };
    // The limit of 4 bytes is smaller than the text, so writing fails with EFBIG. EXDEV is what a
    // rename across file systems gives, and it must end in a failure too, not in a copy over the
    // target.
    const Case cases[] = {
        {"the file-size limit",
         [] {
             // SIGXFSZ at its default action, which ends the process it is raised in.
             return zarn_test::LimitFileSize(4) == 0 ? 0 : 11;
         },
         EFBIG},
        {"a flush that fails", [] { return FailSyscalls({SYS_fsync}, EIO) ? 0 : kNoFilter; }, EIO},
        {"a rename that fails", [] { return FailSyscalls(RenameSyscalls(), EXDEV) ? 0 : kNoFilter; }, EXDEV},
    };
    bool bNoFilter = false;
    for (const Case& c : cases) {
        WriteBytes(target, kEarlier);
        const int nResult = RunInChild([&] {
            // The limit or filter is set inside the child, so it goes with that process and can't
            // disturb later cases or tests.
            if (const int nFault = c.fault(); nFault != 0) return nFault;
            CReplacingStdioFile file;
            if (!file.Open(kTarget, kCreateText)) return 20;
            file.WriteString("hello\nworld, longer than the limit");
            // Cleared after the write, so the expected value has to be set during Commit, even if
            // the write itself already failed.
            errno = 0;
            if (file.Commit()) return 21;
            return errno == c.nErrno ? 0 : 22;
        });
        if (nResult == kNoFilter) {
            bNoFilter = true;
            continue;
        }
        EXPECT_EQ(nResult, 0) << c.pszWhat;
        EXPECT_EQ(ReadBytes(target), kEarlier) << c.pszWhat;
        EXPECT_EQ(Entries(debug), std::vector<std::string>{"VAR.desc"}) << c.pszWhat;
    }
    // Skipping only after the loop keeps the file-size case running where no filter can be
    // installed.
    if (bNoFilter) GTEST_SKIP() << "no seccomp filter here: the flush and the rename were not failed";
}

TEST_F(CReplacingStdioFileTest, AFileOrFolderTheProcessMayNotWriteLeavesTheFileAsItIs) {
    struct Case {
        const char* pszWhat;
        mode_t nFileRights;
        mode_t nFolderRights;
    };
    // A rename needs write permission on the folder only, so the read-only file would be replaced
    // if Open did not look at the file's own rights. The read-only folder leaves no room for a
    // temporary file.
    const Case cases[] = {
        {"a read-only file", 0444, 0777},
        {"a read-only folder", 0666, 0555},
    };
    // The folders above are open to everyone; rights bind no superuser, so the child runs as an
    // unprivileged user when the tests run as the superuser.
    for (const fs::path& folder : {root, root / "Show"}) ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    for (const Case& c : cases) {
        WriteBytes(target, kEarlier);
        ASSERT_EQ(chmod(target.c_str(), c.nFileRights), 0);
        ASSERT_EQ(chmod(debug.c_str(), c.nFolderRights), 0);
        const int nResult = RunInChild([] {
            if (geteuid() == 0) {
                constexpr gid_t kNobody = 65534;
                // The groups go first and the user last: once setuid has given up the superuser,
                // the other two calls would be refused.
                if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) return 10;
            }
            CReplacingStdioFile file;
            errno = 0;
            if (file.Open(kTarget, kCreateText)) return 11;
            return errno == EACCES ? 0 : 12;
        });
        // Write permission on the folder comes back before the checks, so that the temporary
        // folder can be emptied even if one of them fails.
        ASSERT_EQ(chmod(debug.c_str(), 0755), 0);
        EXPECT_EQ(nResult, 0) << c.pszWhat;
        EXPECT_EQ(ReadBytes(target), kEarlier) << c.pszWhat;
        EXPECT_EQ(Rights(target), c.nFileRights) << c.pszWhat;
        EXPECT_EQ(Entries(debug), std::vector<std::string>{"VAR.desc"}) << c.pszWhat;
        // The next case writes to this file again, which a mode of 0444 would refuse to an
        // ordinary user.
        ASSERT_EQ(chmod(target.c_str(), 0644), 0);
    }
}

}  // namespace
}  // namespace files_test
