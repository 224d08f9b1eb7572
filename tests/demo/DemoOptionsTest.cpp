// The command line: the defaults, each option, and what is refused.
#include <gmock/gmock.h>

#include <filesystem>
#include <sstream>

#include "host/ZARN_DemoDefaults.h"
#include "host/ZARN_DemoOptions.h"

namespace {

using ::testing::HasSubstr;

// Feeds command lines to the option parser and checks three things: what lands in the options
// struct, the exit code and the text on the two streams. The tests go through Parse, which puts a
// program name in front, calls ZARN_DemoParseOptions on string streams and copies out the texts
// asked for. Its result has no value when the program may go on, 0 after the help and 2 when the
// line is refused.
std::optional<int> Parse(std::vector<const char*> args, ZARN_DemoOptions& options,
                         std::string* pOut = nullptr, std::string* pErr = nullptr) {
    args.insert(args.begin(), "zarn-demo");
    std::ostringstream out, err;
    // The count is taken after the insertion, so {"--seconds", "0"} goes in as three arguments,
    // with the first option at index 1 as in main.
    const std::optional<int> nExit =
        ZARN_DemoParseOptions(static_cast<int>(args.size()), args.data(), options, out, err);
    if (pOut != nullptr) *pOut = out.str();
    if (pErr != nullptr) *pErr = err.str();
    return nExit;
}

TEST(DemoOptions, DefaultsComeFromTheProgramsPlaceAndTheExamples) {
    ZARN_DemoOptions options;
    ASSERT_EQ(Parse({}, options), std::nullopt);
    EXPECT_EQ(options.strModule, ZARN_DemoDefaultModule());
    // Only the end of the path is fixed; its front depends on where the program lies.
    EXPECT_THAT(options.strModule, ::testing::EndsWith("/lib/ZARN_DataManager.OCX"));
    EXPECT_EQ(options.strRegistry, "");
    EXPECT_EQ(options.strDescription, ZARN_DemoExamplesFolder() + "/description.csv");
    EXPECT_EQ(options.strMemory, ZARN_DemoExamplesFolder() + "/memory.csv");
    EXPECT_EQ(options.strAppPath, ZARN_DemoExamplesFolder());
    EXPECT_EQ(options.strProjectDir, ZARN_DemoExamplesFolder() + "/project");
    EXPECT_FALSE(options.bDebug || options.bNoMsgBox || options.bHeadless || options.bSimulatedTime);
    EXPECT_EQ(options.strMessageBox, "");
    EXPECT_EQ(options.dSeconds, 10.0);
    EXPECT_EQ(options.eFault, EZARN_DemoFault::None);
    EXPECT_EQ(options.nSlowMs, 200);
}

TEST(DemoOptions, EveryOptionIsTaken) {
    ZARN_DemoOptions options;
    ASSERT_EQ(Parse({"--module",      "m.OCX",       "--registry",    "r.db",
                     "--description", "d.csv",       "--memory",      "mem.csv",
                     "--app-path",    "app",         "--project-dir", "proj",
                     "--debug",       "--no-msgbox", "--message-box", "Dark",
                     "--headless",    "--seconds",   "2.5",           "--simulated-time",
                     "--fault",       "short-block", "--fault-after", "1",
                     "--fault-for",   "0.5",         "--slow-ms",     "30"},
                    options),
              std::nullopt);
    // Paths are made absolute: in debug mode the control moves the current folder.
    const auto here = [](const char* pszName) {
        // The folder is asked for after the parse, so these checks hold only while nothing moves
        // the current folder in between.
        return (std::filesystem::current_path() / pszName).string();
    };
    EXPECT_EQ(options.strModule, here("m.OCX"));
    EXPECT_EQ(options.strRegistry, here("r.db"));
    EXPECT_EQ(options.strDescription, here("d.csv"));
    EXPECT_EQ(options.strMemory, here("mem.csv"));
    EXPECT_EQ(options.strAppPath, here("app"));
    EXPECT_EQ(options.strProjectDir, here("proj"));
    EXPECT_TRUE(options.bDebug && options.bNoMsgBox && options.bHeadless && options.bSimulatedTime);
    EXPECT_EQ(options.strMessageBox, "Dark");
    // 2.5 and 0.5 are exact in binary, so the doubles can be compared with plain equality.
    EXPECT_EQ(options.dSeconds, 2.5);
    EXPECT_EQ(options.eFault, EZARN_DemoFault::ShortBlock);
    EXPECT_EQ(options.dFaultAfter, 1.0);
    EXPECT_EQ(options.dFaultFor, 0.5);
    EXPECT_EQ(options.nSlowMs, 30);

    // An empty memory image is none: the processor's memory starts at zero.
    ASSERT_EQ(Parse({"--memory", ""}, options), std::nullopt);
    // The same struct held the path of mem.csv from the parse above. The empty text has to replace
    // it, and must not be made absolute, which would turn it into the current folder.
    EXPECT_EQ(options.strMemory, "");

    // Each name goes to its enum value and back. The struct is used again on purpose: it holds
    // ShortBlock at the start, so "none" passes only if the option is really stored.
    for (const char* pszFault : {"none", "not-responding", "no-block", "short-block", "slow"}) {
        ASSERT_EQ(Parse({"--fault", pszFault}, options), std::nullopt) << pszFault;
        EXPECT_STREQ(ZARN_DemoFaultName(options.eFault), pszFault);
    }
}

TEST(DemoOptions, WrongCommandLinesAreRefused) {
    // The first five give a known option a bad value: an unknown fault name, zero seconds, a word
    // for a number, and two negative times. The last two are an unknown option and an argument
    // that belongs to none.
    const std::vector<std::vector<const char*>> wrong = {
        {"--fault", "broken"},
        {"--seconds", "0"},
        {"--seconds", "soon"},
        {"--slow-ms", "-1"},
        {"--fault-after", "-2"},
        {"--no-such-option"},
        {"stray"},
    };
    for (const auto& args : wrong) {
        ZARN_DemoOptions options;
        std::string strErr;
        // An accepted line gives an empty optional, which does not equal 2, so this also fails
        // when a wrong line is taken.
        EXPECT_EQ(Parse(args, options, nullptr, &strErr), 2) << args[0];
        EXPECT_FALSE(strErr.empty()) << args[0];
    }
}

TEST(DemoOptions, HelpListsEveryOptionWithItsDefault) {
    ZARN_DemoOptions options;
    std::string strOut;
    EXPECT_EQ(Parse({"--help"}, options, &strOut), 0);
    // "--fault " ends in a space because "--fault-after" and "--fault-for" would otherwise satisfy
    // the search on their own.
    for (const char* pszOption :
         {"--module", "--registry", "--description", "--app-path", "--project-dir", "--debug", "--no-msgbox",
          "--message-box", "--headless", "--seconds", "--simulated-time", "--fault ", "--fault-after",
          "--fault-for", "--slow-ms"})
        EXPECT_THAT(strOut, HasSubstr(pszOption));
    EXPECT_THAT(strOut, HasSubstr("=" + ZARN_DemoDefaultModule()));
    EXPECT_THAT(strOut, HasSubstr("=10"));
    // The registry's default is an empty path, which would show nothing after the option, so the
    // help has to say it in words.
    EXPECT_THAT(strOut, HasSubstr("the per-user registry"));
}

}  // namespace
