// The error log: where it opens, the exact bytes and form of its lines, buffering, rotation
// under the size cap, the taps that see every entry, entries that survive a crash of the
// process, and entries that reach the file within a second.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "outside/ZARN_ErrorHandling.h"
#include "outside/detail/ZARN_ErrorLogClock.h"
#include "outside/detail/ZARN_ErrorLogFile.h"
#include "outside/detail/ZARN_ErrorLogTimeStamp.h"
#include "tests/outside/ErrorLogFixture.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/ZARN_ErrorLogTap.h"

namespace fs = std::filesystem;

namespace {

using error_log_test::Lines;
using error_log_test::ReadFile;
using ScopedEnv = zarn_test::ScopedSetting;
using ZARN_ErrorHandlingTest = error_log_test::ErrorLogTest;

// The time takes 24 characters, ten for the date, a blank, twelve for the clock and another blank,
// so substr(24) cuts a line at its level letter and substr(26) would cut it at the text. The other
// tests of this file cut their lines the same way; a change to the form of the stamp means
// changing that number in all of them.
TEST_F(ZARN_ErrorHandlingTest, LineHasTimeLevelAndTheExactBytes) {
    ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
    EXPECT_EQ(zarn::ErrorLogPath(), path.string());
    EXPECT_TRUE(_AfxZARNErrorHandlingAddErrorMsg('E', "value %d of %s", 42, "SPEED"));
    EXPECT_TRUE(_AfxZARNErrorHandlingAddErrorMsg('W', "Gr\xE8sse"));
    EXPECT_TRUE(_AfxZARNErrorHandlingAddErrorMsg('I', "ends with newline\n"));
    EXPECT_TRUE(_AfxZARNErrorHandlingAddErrorMsg(0, "trace"));
    // Closing writes out what is still buffered, so the file can be read right afterwards.
    ASSERT_TRUE(_AfxZARNErrorHandlingUnInitialise());

    const std::vector<std::string> lines = Lines(Content());
    ASSERT_EQ(lines.size(), 4u);
    const std::string kTime = R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} )";
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(kTime + "E value 42 of SPEED"))) << lines[0];
    EXPECT_EQ(lines[1].substr(24), "W Gr\xE8sse");  // 0xE8 stays the single byte it was
    EXPECT_EQ(lines[2].substr(24), "I ends with newline");
    // Level 0 is no printable character; the file shows it as the digit '0', while a tap hands on
    // the plain 0.
    EXPECT_EQ(lines[3].substr(24), "0 trace");
    EXPECT_TRUE(std::regex_match(lines[3], std::regex(kTime + ".*")));
    // The third text brought its own newline. Had the log added a second one to it, an empty line
    // would stand here.
    EXPECT_EQ(Content().find("\n\n"), std::string::npos);
}

TEST_F(ZARN_ErrorHandlingTest, EntriesAreBufferedUntilFlushed) {
    ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
    _AfxZARNErrorHandlingAddErrorMsg('T', "first");
    // The manual clock stands still, so the flush thread has no reason to write; text in the file
    // at this point could only come from the caller's own write.
    EXPECT_EQ(Content(), "");
    zarn::FlushErrorLog();
    EXPECT_EQ(Lines(Content()).size(), 1u);

    // More than the buffer holds goes out without being asked.
    const std::string strLong(100, 'x');
    // Each entry makes a line of 127 bytes (24 for the time, 2 for the level, 100 of text, 1
    // newline). Counting only 100 bytes for each and adding ten more makes the sum exceed the
    // buffer whatever its size.
    const int nLong = static_cast<int>(zarn::ErrorLogFile::kBufferSize / 100) + 10;
    for (int i = 0; i < nLong; ++i) _AfxZARNErrorHandlingAddErrorMsg('T', "%s", strLong.c_str());
    EXPECT_GT(Lines(Content()).size(), 1u);

    _AfxZARNErrorHandlingAddErrorMsg('T', "last");
    ASSERT_TRUE(_AfxZARNErrorHandlingUnInitialise());
    const std::vector<std::string> lines = Lines(Content());
    // The two besides the long ones are "first" and "last", so nothing was dropped when the buffer
    // ran full.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(nLong) + 2);
    EXPECT_EQ(lines.back().substr(24), "T last");
    // The log is already closed, and a second closing says so by returning false. The fixture's
    // destructor closes once more and ignores that result.
    EXPECT_FALSE(_AfxZARNErrorHandlingUnInitialise());
}

// The entry is written in a child process that leaves by std::exit. That call does not unwind the
// stack, so the fixture's destructor does not close the log there; the entry can reach the file
// only through work done at process exit. The parent, which never opened the log, then reads the
// file.
TEST_F(ZARN_ErrorHandlingTest, NothingIsLostWhenTheProcessExits) {
    EXPECT_EXIT(
        {
            _AfxZARNErrorHandlingInitialise(path.c_str());
            _AfxZARNErrorHandlingAddErrorMsg('E', "said just before exit");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const std::vector<std::string> lines = Lines(Content());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(24), "E said just before exit");
}

TEST_F(ZARN_ErrorHandlingTest, ReopeningFlushesTheFirstFile) {
    const fs::path other = folder / "other.log";
    ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
    _AfxZARNErrorHandlingAddErrorMsg('E', "one");
    // Opened again without closing first: the entry "one" is still in the buffer here and has to
    // go to the old file, not to the new one.
    ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(other.c_str()));
    _AfxZARNErrorHandlingAddErrorMsg('E', "two");
    _AfxZARNErrorHandlingUnInitialise();
    EXPECT_EQ(Lines(Content()).size(), 1u);
    EXPECT_EQ(Lines(ReadFile(other)).at(0).substr(24), "E two");
}

TEST_F(ZARN_ErrorHandlingTest, AppendsToWhatIsThere) {
    // The temporary stream is destroyed at the end of this statement, which closes the file with
    // its line before the log opens it.
    std::ofstream(path) << "earlier\n";
    ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
    _AfxZARNErrorHandlingAddErrorMsg('E', "later");
    _AfxZARNErrorHandlingUnInitialise();
    const std::vector<std::string> lines = Lines(Content());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "earlier");
}

TEST_F(ZARN_ErrorHandlingTest, PathComesFromArgumentThenEnvironment) {
    // The table below holds bare pointers into these strings, so they have to outlive the loop
    // over the cases.
    const std::string strEnvLog = (folder / "env" / "log.txt").string();
    const std::string strState = (folder / "state").string();
    const std::string strHome = (folder / "home").string();
    struct Case {
        const char* pszName;
        std::string strArgument;  // empty: none given
        const char* pszLogEnv;
        const char* pszStateEnv;
        const char* pszHomeEnv;
        std::string strExpected;
    };
    const std::string strArg = (folder / "a" / "b" / "c" / "given.log").string();
    const Case cases[] = {
        {"argument first", strArg, strEnvLog.c_str(), strState.c_str(), strHome.c_str(), strArg},
        {"then ZARN_ERROR_LOG", "", strEnvLog.c_str(), strState.c_str(), strHome.c_str(), strEnvLog},
        {"then XDG_STATE_HOME", "", nullptr, strState.c_str(), strHome.c_str(),
         strState + "/zarn/ZARN_ErrorHandling.log"},
        {"a relative XDG_STATE_HOME is ignored", "", nullptr, "relative", strHome.c_str(),
         strHome + "/.local/state/zarn/ZARN_ErrorHandling.log"},
        {"then HOME", "", "", nullptr, strHome.c_str(),
         strHome + "/.local/state/zarn/ZARN_ErrorHandling.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The three settings must stand before the log is opened, since the path is looked up
        // then. They go back at the end of each pass, so no case sees the values of the one
        // before.
        const ScopedEnv logEnv("ZARN_ERROR_LOG", c.pszLogEnv);
        const ScopedEnv stateEnv("XDG_STATE_HOME", c.pszStateEnv);
        const ScopedEnv homeEnv("HOME", c.pszHomeEnv);
        // Every missing folder on the way is created.
        ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(c.strArgument.empty() ? nullptr : c.strArgument.c_str()));
        EXPECT_EQ(zarn::ErrorLogPath(), c.strExpected);
        _AfxZARNErrorHandlingAddErrorMsg('E', "%s", c.pszName);
        _AfxZARNErrorHandlingUnInitialise();
        // The case's name serves as the entry's text, which shows that the file at the expected
        // path is the one written, not merely the one reported.
        EXPECT_NE(ReadFile(c.strExpected).find(c.pszName), std::string::npos);
    }
}

TEST_F(ZARN_ErrorHandlingTest, FileThatCannotOpenStillFeedsTheTaps) {
    zarn::ErrorLogTap tap;
    EXPECT_FALSE(_AfxZARNErrorHandlingInitialise(folder.c_str()));  // a folder is no file
    EXPECT_EQ(zarn::ErrorLogPath(), "");
    // False reports that no file took the entry; the tap still gets it, as the next line checks.
    EXPECT_FALSE(_AfxZARNErrorHandlingAddErrorMsg('E', "nowhere to go"));
    EXPECT_EQ(tap.Texts(), std::vector<std::string>{"nowhere to go"});
    // A null format is refused before the taps are fed: the tap still holds the one entry from
    // above.
    EXPECT_FALSE(_AfxZARNErrorHandlingAddErrorMsg('E', nullptr));
    EXPECT_EQ(tap.Texts().size(), 1u);
}

// A line here has 78 bytes: 24 for the time, 53 for "T cycle 0000 " with its forty letters, and
// the newline. At most 64 of them fit under 5000 bytes (4992) and 52 under 4096 (4056), so a
// thousand lines rotate many times and only the last two files are left at the end.
TEST_F(ZARN_ErrorHandlingTest, RotatesBeforeTheFilePassesTheCap) {
    struct Case {
        const char* pszCap;
        std::uintmax_t nCap;
    };
    const Case cases[] = {{"5000", 5000}, {"100", 4096}};  // the cap is at least 4 KiB
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCap);
        // Lies over the fixture's noCap for this pass and gives way to it again at the end of the
        // pass.
        const ScopedEnv cap("ZARN_ERROR_LOG_MAX_BYTES", c.pszCap);
        const fs::path rotated = path.string() + ".1";
        // The log appends to what it finds, so both files of the previous case have to go before
        // the next one opens.
        fs::remove(path);
        fs::remove(rotated);
        ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
        // A polling cycle's worth of lines, flushed now and then as a long run would be.
        for (int i = 0; i < 1000; ++i) {
            _AfxZARNErrorHandlingAddErrorMsg('T', "cycle %04d %s", i, std::string(40, 'p').c_str());
            if (i % 7 == 0) zarn::FlushErrorLog();
        }
        ASSERT_TRUE(_AfxZARNErrorHandlingUnInitialise());
        ASSERT_TRUE(fs::exists(rotated));
        EXPECT_LE(fs::file_size(path), c.nCap);
        EXPECT_LE(fs::file_size(rotated), c.nCap);
        // Each file starts with a whole line, and the newest entry is in the current file.
        EXPECT_TRUE(
            std::regex_match(Lines(ReadFile(rotated)).front(), std::regex(R"(\d{4}-.* T cycle \d{4} p+)")));
        // Twelve characters from the level on: "T", a blank, "cycle", a blank and the four digits.
        EXPECT_EQ(Lines(Content()).back().substr(24, 12), "T cycle 0999");
        // The two files hold the last entries back to back.
        const std::vector<std::string> older = Lines(ReadFile(rotated));
        const std::vector<std::string> newer = Lines(Content());
        // The number starts at 32, which is 24 for the time plus 8 for "T cycle ". If the old file
        // ends with 0935, the new one has to begin with 0936; a gap or a repeat would mean that
        // the rotation lost or doubled an entry.
        EXPECT_EQ(std::stoi(older.back().substr(32, 4)) + 1, std::stoi(newer.front().substr(32, 4)));
        if (c.nCap == 4096) {
            // Under a true cap of 100 bytes a file could hold just one line of 78 bytes. More than
            // 100 bytes shows that the small setting was raised to the minimum.
            EXPECT_GT(fs::file_size(rotated), 100u);
        }
    }
}

TEST_F(ZARN_ErrorHandlingTest, ALineLongerThanTheCapGetsAFileOfItsOwn) {
    const ScopedEnv cap("ZARN_ERROR_LOG_MAX_BYTES", "4096");
    ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
    _AfxZARNErrorHandlingAddErrorMsg('T', "short");
    _AfxZARNErrorHandlingAddErrorMsg('T', "%s", std::string(5000, 'L').c_str());
    _AfxZARNErrorHandlingAddErrorMsg('T', "after");
    _AfxZARNErrorHandlingUnInitialise();
    EXPECT_EQ(Lines(Content()).size(), 1u);
    EXPECT_EQ(Lines(Content()).back().substr(24), "T after");
    const std::vector<std::string> rotated = Lines(ReadFile(path.string() + ".1"));
    ASSERT_EQ(rotated.size(), 1u);
    // The time, the level with its blank, and the whole text; Lines has taken off the newline.
    EXPECT_EQ(rotated[0].size(), 24u + 2u + 5000u);
}

TEST(ZARN_ErrorLogTapTest, EveryTapSeesEveryEntryWhileItExists) {
    // No fixture here, so the test itself makes sure that no file is open. The result is ignored
    // because there may have been nothing to close.
    _AfxZARNErrorHandlingUnInitialise();
    zarn::ErrorLogTap first;
    _AfxZARNErrorHandlingAddErrorMsg('E', "one");
    {
        // Lives only inside this block: it misses "one", which came before it, and "three", which
        // comes after it, while the first tap gets them all.
        zarn::ErrorLogTap second;
        _AfxZARNErrorHandlingAddErrorMsg('W', "two %c", '\xE8');
        ASSERT_EQ(second.Entries().size(), 1u);
        EXPECT_EQ(second.Entries()[0].cLevel, 'W');
        EXPECT_EQ(second.Entries()[0].strText, "two \xE8");
    }
    _AfxZARNErrorHandlingAddErrorMsg(0, "three\n");
    // A tap gets the text as formatted, with the trailing newline that the file's line would not
    // repeat.
    EXPECT_EQ(first.Texts(), (std::vector<std::string>{"one", "two \xE8", "three\n"}));
    EXPECT_EQ(first.Entries()[2].cLevel, 0);
    // Only drops what was collected; the tap goes on listening, as the next entry shows.
    first.Clear();
    EXPECT_TRUE(first.Entries().empty());
    _AfxZARNErrorHandlingAddErrorMsg('E', "four");
    EXPECT_EQ(first.Texts(), std::vector<std::string>{"four"});
}

// Four threads with 300 entries each give 1200 lines. Their order between threads is left open;
// the test asks only that the number is right and that no line holds pieces of two entries.
TEST_F(ZARN_ErrorHandlingTest, ConcurrentWritersLoseNoEntryAndMixNoLine) {
    ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
    zarn::ErrorLogTap tap;
    constexpr int kThreads = 4;
    constexpr int kEach = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i)
                _AfxZARNErrorHandlingAddErrorMsg('T', "thread %d entry %03d", t, i);
        });
    }
    for (std::thread& thread : threads) thread.join();
    _AfxZARNErrorHandlingUnInitialise();
    const std::vector<std::string> lines = Lines(Content());
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kEach));
    // Matched against the whole rest of the line, so a fragment of another entry before or after
    // it fails.
    const std::regex entry(R"(T thread \d entry \d{3})");
    for (const std::string& strLine : lines)
        ASSERT_TRUE(std::regex_match(strLine.substr(24), entry)) << strLine;
    EXPECT_EQ(tap.Entries().size(), static_cast<std::size_t>(kThreads * kEach));
}

TEST_F(ZARN_ErrorHandlingTest, APercentSignInAFixedTextFollowsThePrintfRules) {
    struct Case {
        const char* pszFormat;
        const char* pszText;
    };
    const Case cases[] = {
        {"CZARN_DataManagerCtrl::SetSingleValue", "CZARN_DataManagerCtrl::SetSingleValue"},
        {"\tINFORMATION! DataManager On Timer", "\tINFORMATION! DataManager On Timer"},
        {"50%% done", "50% done"},
        {"ends in %", "ends in %"},  // a conversion cut short stands as written
        {"an %y unknown conversion", "an %y unknown conversion"},
    };
    ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
    zarn::ErrorLogTap tap;
    // The formats come from the table on purpose: the log must take any text as its format.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-security"
#endif
    // The text goes in as the format itself with no arguments after it. Passing it through "%s"
    // would leave the percent rules untested.
    for (const Case& c : cases) _AfxZARNErrorHandlingAddErrorMsg(0, c.pszFormat);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    ASSERT_TRUE(_AfxZARNErrorHandlingUnInitialise());
    const std::vector<std::string> lines = Lines(Content());
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].pszFormat);
        // Tap and file must agree on the text; the file's line only adds the level, '0' here, and
        // a blank in front.
        EXPECT_EQ(tap.Texts().at(i), cases[i].pszText);
        EXPECT_EQ(lines[i].substr(24), std::string("0 ") + cases[i].pszText);
    }
}

TEST_F(ZARN_ErrorHandlingTest, ALineLongerThanTheBufferKeepsItsPlace) {
    ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
    // With time, level and newline the line is 37 bytes larger than the whole buffer, so it cannot
    // be taken in as one piece. "before" must be written ahead of it and "after" behind it,
    // although both would fit the buffer.
    const std::string strHuge(zarn::ErrorLogFile::kBufferSize + 10, 'H');
    _AfxZARNErrorHandlingAddErrorMsg('T', "before");
    _AfxZARNErrorHandlingAddErrorMsg('T', "%s", strHuge.c_str());
    _AfxZARNErrorHandlingAddErrorMsg('T', "after");
    ASSERT_TRUE(_AfxZARNErrorHandlingUnInitialise());
    const std::vector<std::string> lines = Lines(Content());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(24), "T before");
    EXPECT_EQ(lines[1].substr(24), "T " + strHuge);
    EXPECT_EQ(lines[2].substr(24), "T after");
}

TEST_F(ZARN_ErrorHandlingTest, EntriesGoingRoundTheBufferComeOutWholeAndInOrder) {
    // Lines of 30 to 95 bytes, flushed at uneven points, go round the buffer several times, so
    // that lines straddle its end; a rotation falls among them too.
    ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
    // A line has 73 bytes on average (24 for the time, 15 for "T entry 000000 ", 33 letters, 1
    // newline), so this number of entries comes to nearly five times the buffer.
    const int nEntries = static_cast<int>(4 * zarn::ErrorLogFile::kBufferSize / 60);
    for (int i = 0; i < nEntries; ++i) {
        _AfxZARNErrorHandlingAddErrorMsg('T', "entry %06d %s", i,
                                         std::string(static_cast<std::size_t>(i % 67), 'w').c_str());
        // 1009 is no multiple of 67, so the flushes come after lines of differing length: after
        // entry 0 with no letters, entry 1009 with 4, entry 2018 with 8. The write position thus
        // stops at changing places in the buffer.
        if (i % 1009 == 0) zarn::FlushErrorLog();
    }
    ASSERT_TRUE(_AfxZARNErrorHandlingUnInitialise());
    // Older file first, so that the joined lines are in the order of writing. ReadFile gives an
    // empty text for a file that is not there.
    std::vector<std::string> lines = Lines(ReadFile(path.string() + ".1"));
    const std::vector<std::string> newer = Lines(Content());
    lines.insert(lines.end(), newer.begin(), newer.end());
    // Index of entry 0, counted back from the end. With fewer lines than entries the unsigned
    // difference would wrap, but the assertion that follows ends the test before the index is
    // used.
    const std::size_t nFirst = lines.size() - static_cast<std::size_t>(nEntries);
    ASSERT_GE(lines.size(), static_cast<std::size_t>(nEntries));
    for (int i = 0; i < nEntries; ++i) {
        // Pads by hand to the six digits of %06d: for 42 it puts four zeros before "42". This
        // holds for numbers of up to six digits, so the buffer's size must keep nEntries below a
        // million.
        const std::string strExpected = "T entry " + std::string(6 - std::to_string(i).size(), '0') +
                                        std::to_string(i) + " " +
                                        std::string(static_cast<std::size_t>(i % 67), 'w');
        ASSERT_EQ(lines[nFirst + static_cast<std::size_t>(i)].substr(24), strExpected);
    }
}

TEST_F(ZARN_ErrorHandlingTest, AnEntryFollowedBySilenceReachesTheFileWithinASecond) {
    ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
    _AfxZARNErrorHandlingAddErrorMsg(0, "CZARN_DataManagerCtrl::SetSingleValue");
    // The thread must have taken note of the entry and be waiting for its deadline. Were the clock
    // moved earlier, the deadline could be counted from the new time and the second would not have
    // passed for it.
    clock.AwaitTimedWait();
    EXPECT_EQ(Content(), "");  // neither written at once nor by the caller
    // Returns only when the thread has begun its next wait, so the file can be read at once, with
    // no sleeping and no dependence on the machine's speed.
    clock.Advance(std::chrono::milliseconds(1000));
    const std::vector<std::string> lines = Lines(Content());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(24), "0 CZARN_DataManagerCtrl::SetSingleValue");

    // And so is the next one, after more silence.
    _AfxZARNErrorHandlingAddErrorMsg(0, "CZARN_DataManagerCtrl::AddVariable");
    clock.AwaitTimedWait();
    clock.Advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(Lines(Content()).size(), 2u);
}

// Sets the time zone for one test and puts the old one back.
class ScopedTimeZone {
public:
    // tzset makes the C library read TZ again; changing the variable alone need not affect local
    // times, since localtime_r is not bound to look at it.
    explicit ScopedTimeZone(const char* pszZone) : m_env("TZ", pszZone) { tzset(); }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    // Destroyed after the environment is back, so the old zone is read again.
    struct ReadZoneAgain {
        ~ReadZoneAgain() { tzset(); }
    } m_readAgain;
    // Has to stay below m_readAgain: members are destroyed in reverse order, so TZ is put back
    // first and then read. The other way round, the test's zone would stay in force for the tests
    // that follow.
    ScopedEnv m_env;
};

// In this notation "CET-1" lies one hour east of UTC. The second 1711846800 is 01:00 UTC on the
// last Sunday of March, when local clocks jump from 02:00 to 03:00, so the stamps go from 01:59:59
// straight to 03:00:00. 1711922400 is 22:00 UTC, which is midnight in summer time. Nanoseconds are
// cut, not rounded: 999999999 gives .999 and does not carry into the next second.
TEST(ZARN_ErrorLogTimeStampTest, EachStampIsTheLocalTimeOfItsOwnMoment) {
    // Central European time, with its summer time, written out so no time zone file is needed.
    const ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case {
        std::time_t nSecond;
        long nNanos;
        const char* pszStamp;
    };
    // One after the other through the same stamp keeper, as entries come.
    const Case cases[] = {
        {1711846799, 0, "2024-03-31 01:59:59.000"},          // the last second of winter time
        {1711846799, 999999999, "2024-03-31 01:59:59.999"},  // same second, other milliseconds
        {1711846800, 0, "2024-03-31 03:00:00.000"},          // summer time begins
        {1711846800, 5000000, "2024-03-31 03:00:00.005"},
        {1711846799, 500000000, "2024-03-31 01:59:59.500"},  // the wall clock set back
        {1711922399, 123000000, "2024-03-31 23:59:59.123"},
        {1711922400, 0, "2024-04-01 00:00:00.000"},            // a new day
        {253402297200, 42000000, "10000-01-01 00:00:00.042"},  // a fifth digit of year
    };
    // Must stay outside the loop: what the keeper holds from one stamp must not leak into the
    // next, neither across a change of hour or day nor when the time goes backwards.
    zarn::ErrorLogTimeStamp stamp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszStamp);
        char szStamp[zarn::ErrorLogTimeStamp::kMaxSize];
        // The length comes from the return value, so the text is built without counting on a
        // closing zero. It is 23 characters for a year of four digits and 24 for the year 10000.
        const std::size_t nSize = stamp.Write(timespec{c.nSecond, c.nNanos}, szStamp);
        EXPECT_EQ(std::string(szStamp, nSize), c.pszStamp);
    }
}

// A crash of the host: entries written before it are in the file.

// A sanitizer takes the faults and arithmetic errors itself and reports them by its name (g++
// says which one runs by a macro, clang by __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define ZARN_TEST_SANITIZER "AddressSanitizer"
#elif defined(__SANITIZE_THREAD__)
#define ZARN_TEST_SANITIZER "ThreadSanitizer"
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The question stands in an #if of its own because a compiler without __has_feature could not
// parse it in the same condition as the defined() test.
#define ZARN_TEST_SANITIZER "AddressSanitizer"
#elif __has_feature(thread_sanitizer)
#define ZARN_TEST_SANITIZER "ThreadSanitizer"
#endif
#endif
#if defined(ZARN_TEST_SANITIZER)
// Also the pattern that the death test looks for in the child's error output; null means that no
// sanitizer is running.
constexpr const char* kSanitizer = ZARN_TEST_SANITIZER;
#else
constexpr const char* kSanitizer = nullptr;
#endif

// Leaves three entries in the buffer and flushes none of them, so what the file holds afterwards
// was put there by the handling of the signal. They differ in form: a plain text, one with a
// leading blank, the byte 0xE8 and its own newline, and a formatted one.
void WriteDyingWords() {
    _AfxZARNErrorHandlingAddErrorMsg(0, "CZARN_DataManagerCtrl::SetSingleValue");
    _AfxZARNErrorHandlingAddErrorMsg(0, " Erreur lecture Vum\xE8tres 3\n");
    _AfxZARNErrorHandlingAddErrorMsg('E', "value %d", 42);
}

void ExpectDyingWords(const std::string& strContent) {
    const std::vector<std::string> lines = Lines(strContent);
    // Exactly three: fewer means a lost entry, more means one written twice. A failure leaves only
    // this function, and the caller goes on to its next case.
    ASSERT_EQ(lines.size(), 3u) << strContent;
    EXPECT_EQ(lines[0].substr(24), "0 CZARN_DataManagerCtrl::SetSingleValue");
    // The first blank belongs to the line's form, the second to the text.
    EXPECT_EQ(lines[1].substr(24), "0  Erreur lecture Vum\xE8tres 3");
    EXPECT_EQ(lines[2].substr(24), "E value 42");
}

void TouchAForbiddenPage() {
    // Mapped without any access right, so the write that follows is a real memory fault and not a
    // signal sent by raise.
    void* pPage = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile char*>(pPage) = 1;
}

TEST_F(ZARN_ErrorHandlingTest, EntriesBeforeAFatalSignalAreInTheFile) {
    struct Case {
        const char* pszName;
        void (*pfnDie)();
        int nSignal;
        bool bSanitizerReports;  // a sanitizer takes this signal too, and must still report
    };
    const Case cases[] = {
        {"abort", [] { std::abort(); }, SIGABRT, false},
        {"a write to a forbidden page", &TouchAForbiddenPage, SIGSEGV, true},
        {"SIGBUS", [] { raise(SIGBUS); }, SIGBUS, true},
        {"SIGFPE", [] { raise(SIGFPE); }, SIGFPE, true},
        {"a trap instruction", [] { __builtin_trap(); }, SIGILL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Each child appends its three lines, and ExpectDyingWords would count those of the case
        // before.
        fs::remove(path);
        const bool bSanitizer = kSanitizer != nullptr && c.bSanitizerReports;
        const int nSignal = c.nSignal;
        EXPECT_EXIT(
            {
                _AfxZARNErrorHandlingInitialise(path.c_str());
                WriteDyingWords();
                c.pfnDie();
            },
            [&](int nStatus) {
                // A sanitizer may end the process by a signal or with an error code, so both are
                // accepted here; the proof that the signal was passed on to it is its name in the
                // child's error output.
                if (bSanitizer)
                    return WIFSIGNALED(nStatus) || (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) != 0);
                // The process must die of the very signal it got. A handler that wrote the log and
                // then simply exited would hide the crash from whoever started the process.
                return WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == nSignal;
            },
            bSanitizer ? kSanitizer : "");
        ExpectDyingWords(Content());
    }
}

// An earlier handler writes what it got, then ends the process as a host's crash reporter would.
void WriteNumber(int nValue) {
    // Runs inside a signal handler, where printf is not allowed, so the digits are made by hand
    // from the back of the array. For 11, a '1' goes to index 11 and another to index 10, and two
    // bytes are written from index 10 on. The loop runs at least once, so 0 gives "0". Twelve
    // places are enough for an int of ten digits; negative numbers are not provided for.
    char szDigits[12];
    int nSize = 0;
    do {
        szDigits[sizeof szDigits - 1 - nSize++] = static_cast<char>('0' + nValue % 10);
        nValue /= 10;
    } while (nValue != 0);
    (void)!write(STDERR_FILENO, szDigits + sizeof szDigits - nSize, static_cast<std::size_t>(nSize));
}

void EarlierPlainHandler(int nSignal) {
    constexpr char kText[] = "earlier plain handler took signal ";
    (void)!write(STDERR_FILENO, kText, sizeof kText - 1);
    WriteNumber(nSignal);
    // _exit ends the process without the work std::exit would do. Entries found in the file
    // afterwards were therefore written before this handler ran.
    _exit(42);
}

void EarlierInfoHandler(int nSignal, siginfo_t* pInfo, void* pContext) {
    constexpr char kText[] = "earlier SA_SIGINFO handler took signal ";
    (void)!write(STDERR_FILENO, kText, sizeof kText - 1);
    WriteNumber(nSignal);
    // The addition is printed only if the log's handler passed on the signal's own information and
    // context; the test for this form expects it in the output.
    if (pInfo != nullptr && pInfo->si_signo == nSignal && pContext != nullptr) {
        constexpr char kInfo[] = " with its information";
        (void)!write(STDERR_FILENO, kInfo, sizeof kInfo - 1);
    }
    _exit(43);
}

// The tests keep the replaced handlers in arrays with the same indexes as this one.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};

struct HandlerForm {
    const char* pszName;
    bool bInfo;
    int nExitCode;
};
// The names are part of the text the handlers print and the numbers are their exit codes, so a
// change to either handler must be made here too. Two tests below pick a form by its index.
constexpr HandlerForm kHandlerForms[] = {{"plain", false, 42}, {"SA_SIGINFO", true, 43}};

// The two handler members may share their storage, so just one is set and SA_SIGINFO tells which.
// SA_RESTART is set in both forms so that a test can see whether the flags came back as well.
struct sigaction EarlierHandler(const HandlerForm& form) {
    struct sigaction action {};
    if (form.bInfo) {
        action.sa_sigaction = &EarlierInfoHandler;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
    } else {
        action.sa_handler = &EarlierPlainHandler;
        action.sa_flags = SA_RESTART;
    }
    sigemptyset(&action.sa_mask);
    return action;
}

// Two forms and five signals make ten children. The earlier handler is in place before the log
// opens, as a host's would be, and each child must end with that handler's exit code and not by
// the signal. The output for SIGSEGV, which is 11 on Linux, reads "earlier SA_SIGINFO handler took
// signal 11 with its information".
TEST_F(ZARN_ErrorHandlingTest, AFatalSignalGoesOnToTheHandlerThatWasThere) {
    for (const HandlerForm& form : kHandlerForms) {
        for (const int nSignal : kFatalSignals) {
            SCOPED_TRACE(std::string(form.pszName) + " handler of signal " + std::to_string(nSignal));
            fs::remove(path);
            const std::string strExpected = std::string("earlier ") + form.pszName + " handler took signal " +
                                            std::to_string(nSignal) +
                                            (form.bInfo ? " with its information" : "");
            EXPECT_EXIT(
                {
                    const struct sigaction earlier = EarlierHandler(form);
                    sigaction(nSignal, &earlier, nullptr);
                    _AfxZARNErrorHandlingInitialise(path.c_str());
                    WriteDyingWords();
                    raise(nSignal);
                },
                ::testing::ExitedWithCode(form.nExitCode), strExpected);
            ExpectDyingWords(Content());
        }
    }
}

TEST_F(ZARN_ErrorHandlingTest, ClosingPutsBackTheSignalHandlersFoundAtOpening) {
    for (const HandlerForm& form : kHandlerForms) {
        SCOPED_TRACE(form.pszName);
        // This test changes the handlers of the test process itself, not of a child, so the ones
        // found are kept and put back at the end of each pass.
        struct sigaction originals[std::size(kFatalSignals)];
        const struct sigaction earlier = EarlierHandler(form);
        for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
            sigaction(kFatalSignals[i], &earlier, &originals[i]);
        // SA_SIGINFO is looked at first because it decides which of the two members holds the
        // handler.
        const auto isEarlier = [&](const struct sigaction& action) {
            return form.bInfo
                       ? (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == earlier.sa_sigaction
                       : (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == earlier.sa_handler;
        };

        // Opened twice, the log still puts back the handler from before the first time.
        ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
        // This opening comes while the log's own handlers are installed. If it took those for the
        // earlier ones, closing would put the log's handler back instead of the host's.
        ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
        for (const int nSignal : kFatalSignals) {
            struct sigaction current {};
            sigaction(nSignal, nullptr, &current);
            EXPECT_FALSE(isEarlier(current)) << "signal " << nSignal;
        }
        ASSERT_TRUE(_AfxZARNErrorHandlingUnInitialise());
        for (const int nSignal : kFatalSignals) {
            struct sigaction current {};
            sigaction(nSignal, nullptr, &current);
            EXPECT_TRUE(isEarlier(current)) << "signal " << nSignal;
            // Only the two flags the tests deal with are compared; others in sa_flags are left out
            // of account.
            EXPECT_EQ(current.sa_flags & (SA_SIGINFO | SA_RESTART), earlier.sa_flags) << "signal " << nSignal;
        }
        for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
            sigaction(kFatalSignals[i], &originals[i], nullptr);
    }
}

// ZARN_ERROR_LOG_SIGNALS=0, read at each opening, leaves the host's handlers of the fatal signals
// in place (and puts them back when an earlier opening had set the log's over them); any other
// value, or none, has the log's handler take the signal first.
TEST_F(ZARN_ErrorHandlingTest, TheSignalsSettingDecidesWhetherTheLogsHandlersGoOverTheHosts) {
    struct Case {
        const char* pszSetting;  // null: not set
        bool bLogsHandler;
    };
    constexpr Case kCases[] = {{nullptr, true}, {"1", true}, {"", true}, {"yes", true}, {"0", false}};
    // The SA_SIGINFO form, which is why expectHandlers can compare sa_sigaction directly.
    const HandlerForm& form = kHandlerForms[1];
    const struct sigaction earlier = EarlierHandler(form);
    struct sigaction originals[std::size(kFatalSignals)];
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        sigaction(kFatalSignals[i], &earlier, &originals[i]);
    const auto expectHandlers = [&](bool bHosts, const char* pszWhen) {
        for (const int nSignal : kFatalSignals) {
            struct sigaction current {};
            sigaction(nSignal, nullptr, &current);
            // Compares two truths, so it checks both ways: the host's handler must be there when
            // bHosts is true and must not be there when it is false.
            EXPECT_EQ(bHosts, current.sa_sigaction == earlier.sa_sigaction)
                << pszWhen << ", signal " << nSignal;
        }
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszSetting != nullptr ? std::string("ZARN_ERROR_LOG_SIGNALS=\"") + c.pszSetting + "\""
                                             : std::string("ZARN_ERROR_LOG_SIGNALS not set"));
        {
            // Set only around the opening. The handlers are checked after it is gone again, so the
            // choice made at opening has to last.
            const ScopedEnv setting("ZARN_ERROR_LOG_SIGNALS", c.pszSetting);
            ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
        }
        expectHandlers(!c.bLogsHandler, "open");
        // Opened again with the handlers off, the log puts the host's back.
        {
            const ScopedEnv setting("ZARN_ERROR_LOG_SIGNALS", "0");
            // No closing in between: the log's handlers may be in place from the first opening,
            // and this one has to take them away.
            ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
        }
        expectHandlers(true, "opened again with ZARN_ERROR_LOG_SIGNALS=0");
        EXPECT_TRUE(_AfxZARNErrorHandlingAddErrorMsg('I', "entries still go to the file"));
        ASSERT_TRUE(_AfxZARNErrorHandlingUnInitialise());
        expectHandlers(true, "closed");
    }
    // The file is not removed between the cases, so it collects one line from each of the five,
    // including those entries written with the handlers off.
    EXPECT_EQ(Lines(Content()).size(), std::size(kCases));
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        sigaction(kFatalSignals[i], &originals[i], nullptr);
}

// With the log's handlers off, a fatal signal reaches the host's handler first and alone: what the
// log had not written yet is not in the file (its thread waits on the log's clock, which the test
// holds still).
TEST_F(ZARN_ErrorHandlingTest, WithTheSignalsSettingOffAFatalSignalGoesStraightToTheHostsHandler) {
    const HandlerForm& form = kHandlerForms[0];
    EXPECT_EXIT(
        {
            const struct sigaction earlier = EarlierHandler(form);
            sigaction(SIGABRT, &earlier, nullptr);
            setenv("ZARN_ERROR_LOG_SIGNALS", "0", 1);
            _AfxZARNErrorHandlingInitialise(path.c_str());
            WriteDyingWords();
            raise(SIGABRT);
        },
        ::testing::ExitedWithCode(form.nExitCode), "earlier plain handler took signal 6");
    // The earlier handler leaves by _exit, so no work at process exit writes the entries either.
    EXPECT_EQ(Content(), "");
}

TEST_F(ZARN_ErrorHandlingTest, ASignalInTheMiddleOfAnEntryLosesNoCompleteOneAndMixesNoLine) {
    // A thread writes entries as fast as it can and is stopped by the signal wherever it happens
    // to be: copying an entry, or writing the file itself. The file must hold every entry it
    // had finished, each whole, once, in order.
    struct Case {
        const char* pszName;
        const char* pszCap;  // null: the default, every entry stays in the current file
        int nFlushEvery;     // 0: the flush thread writes the file
    };
    const Case cases[] = {
        {"the flush thread writes", nullptr, 0},
        {"the flush thread writes and rotates", "65536", 0},
        {"the stopped thread writes", nullptr, 5},
        {"the stopped thread writes and rotates", "65536", 5},
    };
    constexpr int kFinishedAtLeast = 2000;
    // Twenty rounds give each of the four cases five turns.
    for (int nRound = 0; nRound < 20; ++nRound) {
        const Case& c = cases[static_cast<std::size_t>(nRound) % std::size(cases)];
        SCOPED_TRACE(std::string(c.pszName) + ", round " + std::to_string(nRound));
        const ScopedEnv cap("ZARN_ERROR_LOG_MAX_BYTES", c.pszCap);
        fs::remove(path);
        fs::remove(path.string() + ".1");
        // Grows from 2000 in the first round to 7909 in the last, so the signal falls at other
        // places in the buffer and the file. A line has 40 bytes and 1638 of them fit under the
        // cap of 65536, so even the smallest number makes the capped cases rotate.
        const int nFinishedAtLeast = kFinishedAtLeast + nRound * 311;
        const int nFlushEvery = c.nFlushEvery;
        EXPECT_EXIT(
            {
                _AfxZARNErrorHandlingInitialise(path.c_str());
                std::atomic<int> nFinished{0};
                std::thread writer([&] {
                    for (int i = 0;; ++i) {
                        _AfxZARNErrorHandlingAddErrorMsg('T', "entry %07d", i);
                        // Makes the writing thread itself write the file, so the signal can stop
                        // it in the middle of that work and not only while it copies an entry.
                        if (nFlushEvery > 0 && i % nFlushEvery == 0) zarn::FlushErrorLog();
                        // Counted only after the entry's call has returned. The entry in progress
                        // when the signal comes is not counted, and it may be in the file or not.
                        nFinished.store(i + 1);
                    }
                });
                while (nFinished.load() < nFinishedAtLeast) std::this_thread::yield();
                pthread_kill(writer.native_handle(), SIGABRT);
                for (;;) pause();
            },
            ::testing::KilledBySignal(SIGABRT), "");
        std::vector<std::string> lines = Lines(ReadFile(path.string() + ".1"));
        const std::vector<std::string> newer = Lines(Content());
        lines.insert(lines.end(), newer.begin(), newer.end());
        ASSERT_FALSE(lines.empty());
        const std::regex entry(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} T entry (\d{7}))");
        // From 0 when the whole run is in the file. With -1 the first line is taken as it comes
        // and only the ones after it are checked, each to be one higher than the last.
        int nNext = c.pszCap == nullptr ? 0 : -1;  // under the cap, the oldest entries are gone
        for (const std::string& strLine : lines) {
            std::smatch match;
            ASSERT_TRUE(std::regex_match(strLine, match, entry)) << strLine;
            const int nNumber = std::stoi(match[1]);
            if (nNext >= 0) {
                ASSERT_EQ(nNumber, nNext) << "an entry lost or written twice";
            }
            nNext = nNumber + 1;
        }
        // nNext is now one more than the last number in the file. If 2000 entries were finished,
        // numbers 0 to 1999 were, and the last line must be 1999 or later.
        EXPECT_GE(nNext, nFinishedAtLeast);
    }
}

}  // namespace
