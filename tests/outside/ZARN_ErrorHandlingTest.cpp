// The error log: where it opens, the exact bytes and form of its lines, buffering, rotation
// under the size cap, the taps that see every entry, and the time stamp of each line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "outside/ZARN_ErrorHandling.h"
#include "outside/ZARN_ErrorLogTap.h"
#include "outside/ZARN_ErrorLogTimeStamp.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> Lines(const std::string& strContent) {
    std::vector<std::string> lines;
    std::istringstream in(strContent);
    for (std::string strLine; std::getline(in, strLine);) lines.push_back(strLine);
    return lines;
}

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* pszName, const char* pszValue) : m_strName(pszName) {
        if (const char* pszOld = getenv(pszName)) m_old = pszOld;
        if (pszValue != nullptr) {
            setenv(pszName, pszValue, 1);
        } else {
            unsetenv(pszName);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_strName.c_str(), m_old->c_str(), 1);
        } else {
            unsetenv(m_strName.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_strName;
    std::optional<std::string> m_old;
};

class ZARN_ErrorHandlingTest : public ::testing::Test {
protected:
    ZARN_ErrorHandlingTest() {
        std::string strTemplate = (fs::temp_directory_path() / "zarn-log-XXXXXX").string();
        folder = mkdtemp(strTemplate.data());
        path = folder / "ZARN_ErrorHandling.log";
    }
    ~ZARN_ErrorHandlingTest() override {
        _AfxZARNErrorHandlingUnInitialise();
        std::error_code error;
        fs::remove_all(folder, error);
    }
    std::string Content() { return ReadFile(path); }

    fs::path folder;
    fs::path path;
    ScopedEnv noCap{"ZARN_ERROR_LOG_MAX_BYTES", nullptr};
};

TEST_F(ZARN_ErrorHandlingTest, LineHasTimeLevelAndTheExactBytes) {
    ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
    EXPECT_EQ(zarn::ErrorLogPath(), path.string());
    EXPECT_TRUE(_AfxZARNErrorHandlingAddErrorMsg('E', "value %d of %s", 42, "SPEED"));
    EXPECT_TRUE(_AfxZARNErrorHandlingAddErrorMsg('W', "Gr\xE8sse"));
    EXPECT_TRUE(_AfxZARNErrorHandlingAddErrorMsg('I', "ends with newline\n"));
    EXPECT_TRUE(_AfxZARNErrorHandlingAddErrorMsg(0, "trace"));
    ASSERT_TRUE(_AfxZARNErrorHandlingUnInitialise());

    const std::vector<std::string> lines = Lines(Content());
    ASSERT_EQ(lines.size(), 4u);
    const std::string kTime = R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} )";
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(kTime + "E value 42 of SPEED"))) << lines[0];
    EXPECT_EQ(lines[1].substr(24), "W Gr\xE8sse");  // 0xE8 stays the single byte it was
    EXPECT_EQ(lines[2].substr(24), "I ends with newline");
    EXPECT_EQ(lines[3].substr(24), "0 trace");
    EXPECT_TRUE(std::regex_match(lines[3], std::regex(kTime + ".*")));
    EXPECT_EQ(Content().find("\n\n"), std::string::npos);
}

TEST_F(ZARN_ErrorHandlingTest, EntriesAreBufferedUntilFlushed) {
    ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
    _AfxZARNErrorHandlingAddErrorMsg('T', "first");
    EXPECT_EQ(Content(), "");
    zarn::FlushErrorLog();
    EXPECT_EQ(Lines(Content()).size(), 1u);

    // More than 8 KiB of entries go out without being asked.
    const std::string strLong(100, 'x');
    for (int i = 0; i < 90; ++i) _AfxZARNErrorHandlingAddErrorMsg('T', "%s", strLong.c_str());
    EXPECT_GT(Lines(Content()).size(), 1u);

    _AfxZARNErrorHandlingAddErrorMsg('T', "last");
    ASSERT_TRUE(_AfxZARNErrorHandlingUnInitialise());
    const std::vector<std::string> lines = Lines(Content());
    ASSERT_EQ(lines.size(), 92u);
    EXPECT_EQ(lines.back().substr(24), "T last");
    EXPECT_FALSE(_AfxZARNErrorHandlingUnInitialise());
}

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
    ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(other.c_str()));
    _AfxZARNErrorHandlingAddErrorMsg('E', "two");
    _AfxZARNErrorHandlingUnInitialise();
    EXPECT_EQ(Lines(Content()).size(), 1u);
    EXPECT_EQ(Lines(ReadFile(other)).at(0).substr(24), "E two");
}

TEST_F(ZARN_ErrorHandlingTest, AppendsToWhatIsThere) {
    std::ofstream(path) << "earlier\n";
    ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
    _AfxZARNErrorHandlingAddErrorMsg('E', "later");
    _AfxZARNErrorHandlingUnInitialise();
    const std::vector<std::string> lines = Lines(Content());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "earlier");
}

TEST_F(ZARN_ErrorHandlingTest, PathComesFromArgumentThenEnvironment) {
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
        const ScopedEnv logEnv("ZARN_ERROR_LOG", c.pszLogEnv);
        const ScopedEnv stateEnv("XDG_STATE_HOME", c.pszStateEnv);
        const ScopedEnv homeEnv("HOME", c.pszHomeEnv);
        // Every missing folder on the way is created.
        ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(c.strArgument.empty() ? nullptr : c.strArgument.c_str()));
        EXPECT_EQ(zarn::ErrorLogPath(), c.strExpected);
        _AfxZARNErrorHandlingAddErrorMsg('E', "%s", c.pszName);
        _AfxZARNErrorHandlingUnInitialise();
        EXPECT_NE(ReadFile(c.strExpected).find(c.pszName), std::string::npos);
    }
}

TEST_F(ZARN_ErrorHandlingTest, FileThatCannotOpenStillFeedsTheTaps) {
    zarn::ErrorLogTap tap;
    EXPECT_FALSE(_AfxZARNErrorHandlingInitialise(folder.c_str()));  // a folder is no file
    EXPECT_EQ(zarn::ErrorLogPath(), "");
    EXPECT_FALSE(_AfxZARNErrorHandlingAddErrorMsg('E', "nowhere to go"));
    EXPECT_EQ(tap.Texts(), std::vector<std::string>{"nowhere to go"});
    EXPECT_FALSE(_AfxZARNErrorHandlingAddErrorMsg('E', nullptr));
    EXPECT_EQ(tap.Texts().size(), 1u);
}

TEST_F(ZARN_ErrorHandlingTest, RotatesBeforeTheFilePassesTheCap) {
    struct Case {
        const char* pszCap;
        std::uintmax_t nCap;
    };
    const Case cases[] = {{"5000", 5000}, {"100", 4096}};  // the cap is at least 4 KiB
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCap);
        const ScopedEnv cap("ZARN_ERROR_LOG_MAX_BYTES", c.pszCap);
        const fs::path rotated = path.string() + ".1";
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
        EXPECT_EQ(Lines(Content()).back().substr(24, 12), "T cycle 0999");
        // The two files hold the last entries back to back.
        const std::vector<std::string> older = Lines(ReadFile(rotated));
        const std::vector<std::string> newer = Lines(Content());
        EXPECT_EQ(std::stoi(older.back().substr(32, 4)) + 1, std::stoi(newer.front().substr(32, 4)));
        if (c.nCap == 4096) {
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
    EXPECT_EQ(rotated[0].size(), 24u + 2u + 5000u);
}

TEST(ZARN_ErrorLogTapTest, EveryTapSeesEveryEntryWhileItExists) {
    _AfxZARNErrorHandlingUnInitialise();
    zarn::ErrorLogTap first;
    _AfxZARNErrorHandlingAddErrorMsg('E', "one");
    {
        zarn::ErrorLogTap second;
        _AfxZARNErrorHandlingAddErrorMsg('W', "two %c", '\xE8');
        ASSERT_EQ(second.Entries().size(), 1u);
        EXPECT_EQ(second.Entries()[0].cLevel, 'W');
        EXPECT_EQ(second.Entries()[0].strText, "two \xE8");
    }
    _AfxZARNErrorHandlingAddErrorMsg(0, "three\n");
    EXPECT_EQ(first.Texts(), (std::vector<std::string>{"one", "two \xE8", "three\n"}));
    EXPECT_EQ(first.Entries()[2].cLevel, 0);
    first.Clear();
    EXPECT_TRUE(first.Entries().empty());
    _AfxZARNErrorHandlingAddErrorMsg('E', "four");
    EXPECT_EQ(first.Texts(), std::vector<std::string>{"four"});
}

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
    const std::regex entry(R"(T thread \d entry \d{3})");
    for (const std::string& strLine : lines)
        ASSERT_TRUE(std::regex_match(strLine.substr(24), entry)) << strLine;
    EXPECT_EQ(tap.Entries().size(), static_cast<std::size_t>(kThreads * kEach));
}

// Sets the time zone for one test and puts the old one back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* pszZone) : m_env("TZ", pszZone) { tzset(); }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    // Destroyed after the environment is back, so the old zone is read again.
    struct ReadZoneAgain {
        ~ReadZoneAgain() { tzset(); }
    } m_readAgain;
    ScopedEnv m_env;
};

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
    zarn::ErrorLogTimeStamp stamp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszStamp);
        char szStamp[zarn::ErrorLogTimeStamp::kMaxSize];
        const std::size_t nSize = stamp.Write(timespec{c.nSecond, c.nNanos}, szStamp);
        EXPECT_EQ(std::string(szStamp, nSize), c.pszStamp);
    }
}

}  // namespace
