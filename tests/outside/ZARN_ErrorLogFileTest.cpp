// The error log's file among the rest of the system: what it takes as its file (a regular file
// or a link to one, never a FIFO or a device), the process's file-size limit at every place the
// log writes, and the file shared with other processes, which rotate it, move it or remove it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "outside/ZARN_ErrorHandling.h"
#include "tests/outside/ErrorLogFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/ZARN_ErrorLogTap.h"

namespace {

namespace fs = std::filesystem;

using error_log_test::Lines;
using error_log_test::ReadFile;
using ScopedEnv = zarn_test::ScopedSetting;
using ZARN_ErrorLogFileTest = error_log_test::ErrorLogTest;

// A child that hangs is ended by this many seconds of wall-clock time, and fails its test.
constexpr unsigned kHangBound = 60;

const std::regex kEntry(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} T (.*))");

// The texts of the entries of a file, in order; a line that is no whole entry fails the test.
std::vector<std::string> EntryTexts(const fs::path& file) {
    std::vector<std::string> texts;
    for (const std::string& strLine : Lines(ReadFile(file))) {
        std::smatch match;
        EXPECT_TRUE(std::regex_match(strLine, match, kEntry)) << file << ": " << strLine;
        texts.push_back(match.size() > 1 ? match[1].str() : strLine);
    }
    return texts;
}

// What the log would do with a path that names no regular file: refuse it at once (the child
// ends within the bound even where opening would wait for ever), say so in one line, and go on
// as a log without a file, whose entries still reach the taps.
TEST_F(ZARN_ErrorLogFileTest, ANonRegularFileIsRefusedAtOnceWithOneLine) {
    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path fifoLink = folder / "link-to-fifo";
    fs::create_symlink(fifo, fifoLink);
    const fs::path plainFile = folder / "plain";
    std::ofstream(plainFile) << "a file where a folder should be\n";
    struct Case {
        const char* pszName;
        fs::path path;
        bool bReader;  // a reader holds the FIFO open: opening it to write would not wait
        const char* pszWhy;
    };
    const Case cases[] = {
        {"a FIFO nobody reads", fifo, false, "is a FIFO, not a regular file"},
        {"a FIFO with a reader", fifo, true, "is a FIFO, not a regular file"},
        {"a link to a FIFO", fifoLink, false, "is a FIFO, not a regular file"},
        {"a directory", folder, false, "is a directory, not a regular file"},
        {"a character device", "/dev/null", false, "is a character device, not a regular file"},
        {"below a file", plainFile / "log", false, "cannot be opened: Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string strLine =
            "^zarn error log: " + c.path.string() + " " + c.pszWhy + "; no error log is written\n$";
        EXPECT_EXIT(
            {
                alarm(kHangBound);
                const int nReader = c.bReader ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
                if (c.bReader && nReader < 0) _exit(10);
                zarn::ErrorLogTap tap;
                if (_AfxZARNErrorHandlingInitialise(c.path.c_str())) _exit(11);
                if (!zarn::ErrorLogPath().empty()) _exit(12);
                if (_AfxZARNErrorHandlingAddErrorMsg('E', "no file for this")) _exit(13);
                if (tap.Texts() != std::vector<std::string>{"no file for this"}) _exit(14);
                _AfxZARNErrorHandlingUnInitialise();
                char cByte = 0;
                if (nReader >= 0 && read(nReader, &cByte, 1) > 0) _exit(15);  // nothing went in
                _exit(0);
            },
            ::testing::ExitedWithCode(0), strLine);
    }
    EXPECT_TRUE(fs::is_regular_file(plainFile));
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}

// The user names the log (ZARN_ERROR_LOG), so a link is the user's choice: it is followed, and
// the log rotates beside the file it names, which the link goes on naming.
TEST_F(ZARN_ErrorLogFileTest, ALinkToARegularFileIsFollowedAndTheLogRotatesBesideThatFile) {
    const ScopedEnv cap("ZARN_ERROR_LOG_MAX_BYTES", "4096");
    fs::create_directory(folder / "real");
    const fs::path target = folder / "real" / "target.log";
    fs::create_symlink(target, path);  // nothing there yet: the log makes the file
    ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
    EXPECT_EQ(zarn::ErrorLogPath(), path.string());
    for (int i = 0; i < 200; ++i) {
        _AfxZARNErrorHandlingAddErrorMsg('T', "entry %03d %s", i, std::string(40, 'l').c_str());
        if (i % 10 == 0) zarn::FlushErrorLog();
    }
    ASSERT_TRUE(_AfxZARNErrorHandlingUnInitialise());
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::read_symlink(path), target);
    EXPECT_FALSE(fs::exists(path.string() + ".1"));
    ASSERT_TRUE(fs::is_regular_file(target.string() + ".1"));
    EXPECT_LE(fs::file_size(target), 4096u);
    const std::vector<std::string> texts = EntryTexts(target);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().substr(0, 9), "entry 199");
}

// Somebody moves the file away, removes it, or puts another in its place: the entries after
// that go to the file the path names, not to one nobody finds any more.
TEST_F(ZARN_ErrorLogFileTest, AnEntryAfterTheFileWasMovedOrRemovedGoesToTheFileThePathNames) {
    const fs::path moved = folder / "moved.log";
    struct Case {
        const char* pszName;
        std::function<void()> change;
        std::vector<std::string> expected;  // the texts at the path afterwards
    };
    const Case cases[] = {
        {"removed", [&] { fs::remove(path); }, {"after"}},
        {"moved away", [&] { fs::rename(path, moved); }, {"after"}},
        {"replaced",
         [&] {
             std::ofstream(moved) << "2024-05-17 14:03:27.512 T put there\n";
             fs::rename(moved, path);
         },
         {"put there", "after"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        fs::remove(path);
        fs::remove(moved);
        ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
        _AfxZARNErrorHandlingAddErrorMsg('T', "before");
        zarn::FlushErrorLog();
        c.change();
        _AfxZARNErrorHandlingAddErrorMsg('T', "after");
        ASSERT_TRUE(_AfxZARNErrorHandlingUnInitialise());
        EXPECT_EQ(EntryTexts(path), c.expected);
        if (fs::exists(moved)) {
            EXPECT_EQ(EntryTexts(moved), std::vector<std::string>{"before"});
        }
    }
}

// Whole entries "entry NNN fff..." numbered one after the other, in a file the file-size limit
// may have cut: only its last line may be short, and only when bMayBeCut.
void ExpectEntriesInOrder(const fs::path& file, bool bMayBeCut, int* pnLast) {
    std::vector<std::string> lines = Lines(ReadFile(file));
    if (bMayBeCut && !lines.empty() && lines.back().size() != 24 + 2 + 10 + 66) lines.pop_back();
    const std::regex entry(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} T entry (\d{3}) f{66})");
    int nPrevious = -1;
    for (const std::string& strLine : lines) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(strLine, match, entry)) << file << ": " << strLine.substr(0, 80);
        const int nNumber = std::stoi(match[1]);
        if (nPrevious >= 0) {
            ASSERT_EQ(nNumber, nPrevious + 1) << file;
        }
        nPrevious = nNumber;
    }
    if (pnLast != nullptr) *pnLast = nPrevious;
}

// The process's files may grow to 16 KiB, and SIGXFSZ, which a write past that raises, is at its
// default action, which would end the process. The log writes 60 KiB in each of the ways it
// writes; the process lives on, and the log goes on in a new file where the limit stopped one,
// losing only the entry it stopped at.
TEST_F(ZARN_ErrorLogFileTest, TheFileSizeLimitStopsAWriteAndNeverTheProcess) {
    constexpr rlim_t kLimit = 16 * 1024;
    // 103 bytes each: less than makes the log's thread write at once, more than three files.
    constexpr int kEntries = 600;
    const fs::path older = path.string() + ".1";
    struct Case {
        const char* pszName;
        std::function<void()> write;
        bool bAbort;  // the process ends with SIGABRT, after the fatal-signal flush
    };
    const auto entries = [](int nFlushEvery) {
        for (int i = 0; i < kEntries; ++i) {
            _AfxZARNErrorHandlingAddErrorMsg('T', "entry %03d %s", i, std::string(66, 'f').c_str());
            if (nFlushEvery > 0 && i % nFlushEvery == nFlushEvery - 1) zarn::FlushErrorLog();
        }
    };
    const Case cases[] = {
        {"the caller's flushes", [&] { entries(25); }, false},
        {"the log's thread",
         [&] {
             entries(0);
             clock.AwaitTimedWait();
             clock.Advance(std::chrono::milliseconds(1000));
         },
         false},
        {"the flush of UnInitialise (ExitInstance)",
         [&] {
             entries(0);
             _AfxZARNErrorHandlingUnInitialise();
         },
         false},
        {"the flush at exit", [&] { entries(0); }, false},
        {"a line longer than the limit",
         [&] {
             _AfxZARNErrorHandlingAddErrorMsg('T', "%s", std::string(kLimit + 100, 'L').c_str());
             entries(25);
         },
         false},
        {"the fatal-signal flush", [&] { entries(0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        fs::remove(path);
        fs::remove(older);
        const bool bAbort = c.bAbort;
        EXPECT_EXIT(
            {
                alarm(kHangBound);
                if (zarn_test::LimitFileSize(kLimit) != 0) _exit(10);
                if (!_AfxZARNErrorHandlingInitialise(path.c_str())) _exit(12);
                c.write();
                if (bAbort) std::abort();
                std::exit(0);
            },
            [&](int nStatus) {
                return bAbort ? WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGABRT
                              : WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
            },
            "");
        ASSERT_TRUE(fs::exists(path));
        EXPECT_LE(fs::file_size(path), kLimit);
        if (fs::exists(older)) {
            EXPECT_LE(fs::file_size(older), kLimit);
            ExpectEntriesInOrder(older, true, nullptr);
        }
        // The flush on a fatal signal rotates nothing: it fills the file up to the limit. Every
        // other way ends in a file the limit did not cut, with the last entry.
        int nLast = -1;
        ExpectEntriesInOrder(path, bAbort, &nLast);
        if (!bAbort) {
            EXPECT_EQ(nLast, kEntries - 1);
        }
    }
}

// A child that writes nEntries entries tagged with its number into the shared log, its own
// caller flushing every few entries as a host's ring filling would, the file rotating every few
// dozen lines. It starts when the parent says, and writes its last entry only after the parent
// has heard from both that the rest is written, so that the other's rest cannot rotate it away.
pid_t StartSharingChild(const fs::path& path, int nChild, int nEntries, int nGo, int nDone, int nLast) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    alarm(kHangBound);
    char cByte = 0;
    if (read(nGo, &cByte, 1) != 1) _exit(10);
    if (!_AfxZARNErrorHandlingInitialise(path.c_str())) _exit(11);
    for (int i = 0; i < nEntries; ++i) {
        _AfxZARNErrorHandlingAddErrorMsg('T', "child %d entry %05d", nChild, i);
        if (i % (2 + nChild) == 0) zarn::FlushErrorLog();
    }
    zarn::FlushErrorLog();
    if (write(nDone, "d", 1) != 1) _exit(12);
    if (read(nLast, &cByte, 1) != 1) _exit(13);
    _AfxZARNErrorHandlingAddErrorMsg('T', "child %d entry %05d", nChild, nEntries);
    _AfxZARNErrorHandlingUnInitialise();
    _exit(0);
}

// Two hosts of one user write the same log (the default path is one per user) through several
// dozen rotations. Each one's latest entry survives, in the log or in its ".1" file, and what
// survives of each one's entries has no gap: no entry went into a file the other had rotated
// away or removed.
TEST_F(ZARN_ErrorLogFileTest, TwoProcessesSharingOneLogKeepTheirLatestEntriesAcrossRotations) {
    const ScopedEnv cap("ZARN_ERROR_LOG_MAX_BYTES", "4096");
    constexpr int kEntries = 3000;
    int go[2];
    int done[2];
    int last[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(done), 0);
    ASSERT_EQ(pipe(last), 0);
    const pid_t children[] = {StartSharingChild(path, 0, kEntries, go[0], done[1], last[0]),
                              StartSharingChild(path, 1, kEntries, go[0], done[1], last[0])};
    close(done[1]);  // the children's now: should both end early, the reads below see the end
    ASSERT_GT(children[0], 0);
    ASSERT_GT(children[1], 0);
    ASSERT_EQ(write(go[1], "gg", 2), 2);  // both at once
    int nDone = 0;
    for (char cByte = 0; nDone < 2 && read(done[0], &cByte, 1) == 1;) ++nDone;
    EXPECT_EQ(nDone, 2);
    ASSERT_EQ(write(last[1], "ll", 2), 2);
    for (const pid_t child : children) {
        int nStatus = 0;
        ASSERT_EQ(waitpid(child, &nStatus, 0), child);
        EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << "status " << nStatus;
    }
    for (const int fd : {go[0], go[1], done[0], last[0], last[1]}) close(fd);

    const fs::path older = path.string() + ".1";
    ASSERT_TRUE(fs::exists(older));
    EXPECT_LE(fs::file_size(path), 4096u);
    EXPECT_LE(fs::file_size(older), 4096u);
    std::vector<std::string> texts = EntryTexts(older);
    const std::vector<std::string> newer = EntryTexts(path);
    texts.insert(texts.end(), newer.begin(), newer.end());
    std::map<int, std::vector<int>> numbers;  // each child's entries, in the order of the files
    const std::regex entry(R"(child (\d) entry (\d{5}))");
    for (const std::string& strText : texts) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(strText, match, entry)) << strText;
        numbers[std::stoi(match[1])].push_back(std::stoi(match[2]));
    }
    for (int nChild = 0; nChild < 2; ++nChild) {
        SCOPED_TRACE("child " + std::to_string(nChild));
        const std::vector<int>& mine = numbers[nChild];
        ASSERT_FALSE(mine.empty());
        EXPECT_EQ(mine.back(), kEntries);
        for (std::size_t i = 1; i < mine.size(); ++i) {
            ASSERT_EQ(mine[i], mine[i - 1] + 1)
                << "entries lost between " << mine[i - 1] << " and " << mine[i];
        }
    }
}

}  // namespace
