// The command line: the defaults, each option, and what is refused.
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "host/ZARN_DemoDefaults.h"
#include "host/ZARN_DemoOptions.h"

namespace {

using ::testing::HasSubstr;

// Runs command lines through ZARN_DemoParseOptions and checks both the exit code and what the
// options hold. Each test goes through this helper, which puts a program name in front of its own
// copy of the arguments and catches the two output streams in strings. No value means the program
// goes on with the options; a value is the exit code to end with: 0 after help, 2 after a refusal.
// The caller owns the options object, so a test can parse into the same one again.
std::optional<int> Parse(std::vector<const char*> args, ZARN_DemoOptions& options,
                         std::string* pOut = nullptr, std::string* pErr = nullptr) {
    args.insert(args.begin(), "zarn-demo");
    std::ostringstream out, err;
    // The array ends with its last argument, without the null pointer that closes the argv of
    // main, so the count is what bounds it.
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
    EXPECT_THAT(options.strModule, ::testing::EndsWith("/lib/zarn/ZARN_DataManager.OCX"));
    EXPECT_EQ(options.strRegistry, "");
    EXPECT_EQ(options.strDescription, ZARN_DemoExamplesFolder() + "/description.csv");
    EXPECT_EQ(options.strMemory, ZARN_DemoExamplesFolder() + "/memory.csv");
    EXPECT_EQ(options.strAppPath, ZARN_DemoExamplesFolder());
    EXPECT_EQ(options.strProjectDir, ZARN_DemoExamplesFolder() + "/project");
    // One check over the flags joined by "or": it fails as soon as one of them is set, without
    // telling which.
    EXPECT_FALSE(options.bDebug || options.bNoMsgBox || options.bHeadless || options.bSimulatedTime);
    EXPECT_FALSE(options.bGui || options.bTerminal);
    EXPECT_EQ(options.strMessageBox, "");
    EXPECT_EQ(options.dSeconds, 10.0);
    EXPECT_EQ(options.eFault, EZARN_DemoFault::None);
    EXPECT_EQ(options.nSlowMs, 200);
}

TEST(DemoOptions, EveryOptionIsTaken) {
    ZARN_DemoOptions options;
    // Options with a value and plain flags are mixed, so a flag that took the next word as its
    // value would upset what follows it.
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
        // The current folder is asked for at each call, after the parse, so these expectations
        // hold only while parsing itself leaves that folder alone.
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
    EXPECT_EQ(options.dSeconds, 2.5);
    EXPECT_EQ(options.eFault, EZARN_DemoFault::ShortBlock);
    EXPECT_EQ(options.dFaultAfter, 1.0);
    EXPECT_EQ(options.dFaultFor, 0.5);
    EXPECT_EQ(options.nSlowMs, 30);

    // An empty memory image is none: the processor's memory starts at zero.
    ASSERT_EQ(Parse({"--memory", ""}, options), std::nullopt);
    // The same object held the path of mem.csv before, so the empty text has to replace it. It
    // must also skip the step that makes paths absolute, which would turn it into the current
    // folder.
    EXPECT_EQ(options.strMemory, "");

    ASSERT_EQ(Parse({"--gui"}, options), std::nullopt);
    // This object has already been through a command line with --headless. A front end chosen in
    // an earlier parse must neither stay set nor count as a second one beside --gui.
    EXPECT_TRUE(options.bGui && !options.bTerminal && !options.bHeadless);
    ASSERT_EQ(Parse({"--terminal"}, options), std::nullopt);
    EXPECT_TRUE(options.bTerminal && !options.bGui && !options.bHeadless);

    for (const char* pszFault : {"none", "not-responding", "no-block", "short-block", "slow"}) {
        ASSERT_EQ(Parse({"--fault", pszFault}, options), std::nullopt) << pszFault;
        // A round trip: the name is parsed to the enum value and turned back into text, so the two
        // tables of names have to agree.
        EXPECT_STREQ(ZARN_DemoFaultName(options.eFault), pszFault);
    }
}

TEST(DemoOptions, WrongCommandLinesAreRefused) {
    // The three front ends make three pairs, and each pair is here once.
    const std::vector<std::vector<const char*>> wrong = {
        {"--fault", "broken"},
        {"--no-such-option"},
        {"stray"},
        // One front end at a time.
        {"--gui", "--terminal"},
        {"--headless", "--gui"},
        {"--terminal", "--headless"},
    };
    for (const auto& args : wrong) {
        // Fresh options for each case, so a front end set by one command line cannot be the cause
        // of the next refusal.
        ZARN_DemoOptions options;
        std::string strErr;
        EXPECT_EQ(Parse(args, options, nullptr, &strErr), 2) << args[0];
        EXPECT_FALSE(strErr.empty()) << args[0];
    }
}

// Numbers are plain decimal: digits, and for seconds a point and digits after them. Whatever
// else a C library would read (a sign, blanks, an exponent, hexadecimal, "inf", "nan") is
// refused, as is a number out of the option's range.
TEST(DemoOptions, NumbersArePlainDecimalWithinTheirRange) {
    // 1 followed by 30 zeros is beyond a 64-bit integer, so the range check has to hold for digits
    // that no built-in integer can take.
    const std::string strHuge = "1" + std::string(30, '0');
    // The edges are tested from both sides: 2147483.647 seconds is taken and 2147483.648 refused,
    // which in thousandths is 2^31 - 1 and 2^31. For --slow-ms the pair is 60000 and 60001. Zero
    // is refused for --seconds but taken for --fault-after and --slow-ms.
    const struct {
        const char* pszOption;
        std::string strValue;
        double dValue;  // what the option holds then; NAN: refused
    } cases[] = {
        {"--seconds", "10", 10},
        {"--seconds", "2.5", 2.5},
        {"--seconds", "00010", 10},
        {"--seconds", "0.001", 0.001},
        {"--seconds", "2147483.647", 2147483.647},
        {"--seconds", "nan", NAN},
        {"--seconds", "inf", NAN},
        {"--seconds", "-inf", NAN},
        {"--seconds", "0x10", NAN},
        {"--seconds", "1e3", NAN},
        {"--seconds", "-1", NAN},
        {"--seconds", "", NAN},
        {"--seconds", "10abc", NAN},
        {"--seconds", " 10", NAN},
        {"--seconds", "10 ", NAN},
        {"--seconds", "+5", NAN},
        {"--seconds", ".5", NAN},
        {"--seconds", "5.", NAN},
        {"--seconds", "1,5", NAN},
        {"--seconds", "0", NAN},
        {"--seconds", "0.000", NAN},
        {"--seconds", "2147483.648", NAN},
        {"--seconds", strHuge, NAN},
        {"--seconds", "soon", NAN},
        {"--fault-after", "0", 0},
        {"--fault-after", "1.5", 1.5},
        {"--fault-after", "-0", NAN},
        {"--fault-after", "nan", NAN},
        {"--fault-after", "-2", NAN},
        {"--fault-for", "0.25", 0.25},
        {"--fault-for", "1e1", NAN},
        {"--slow-ms", "0", 0},
        {"--slow-ms", "60000", 60000},
        {"--slow-ms", "007", 7},
        {"--slow-ms", "0x10", NAN},
        {"--slow-ms", "1e3", NAN},
        {"--slow-ms", "-1", NAN},
        {"--slow-ms", "", NAN},
        {"--slow-ms", "1.5", NAN},
        {"--slow-ms", "60001", NAN},
        {"--slow-ms", "5x", NAN},
    };
    for (const auto& c : cases) {
        ZARN_DemoOptions options;
        std::string strErr;
        const std::optional<int> nExit = Parse({c.pszOption, c.strValue.c_str()}, options, nullptr, &strErr);
        // The brackets make blanks visible in a failure message, as in "--seconds [10 ]".
        const std::string strCase = std::string(c.pszOption) + " [" + c.strValue + "]";
        // NAN is unequal even to itself, so the mark for a refused value can't be found with ==.
        if (std::isnan(c.dValue)) {
            EXPECT_EQ(nExit, 2) << strCase;
            EXPECT_THAT(strErr, HasSubstr(std::string(c.pszOption) + ": ")) << strCase;
            EXPECT_THAT(strErr, HasSubstr(c.strValue)) << strCase;
            continue;
        }
        // Stops the test here, since after a refusal the held value would say nothing.
        ASSERT_EQ(nExit, std::nullopt) << strCase << ": " << strErr;
        const std::string strOption = c.pszOption;
        // The last branch takes whatever the others don't name, so a further option in the table
        // needs its own branch or it is compared with nSlowMs.
        const double dHeld = strOption == "--seconds"       ? options.dSeconds
                             : strOption == "--fault-after" ? options.dFaultAfter
                             : strOption == "--fault-for"   ? options.dFaultFor
                                                            : options.nSlowMs;
        // Compared without tolerance: 0.001 has no exact double, so the parser must arrive at the
        // same nearest double as the compiler does for the literal.
        EXPECT_EQ(dHeld, c.dValue) << strCase;
    }
}

TEST(DemoOptions, HelpListsEveryOptionWithItsDefault) {
    ZARN_DemoOptions options;
    std::string strOut;
    EXPECT_EQ(Parse({"--help"}, options, &strOut), 0);
    // The blank after "--fault" matters: without it, "--fault-after" alone would satisfy the
    // search.
    for (const char* pszOption :
         {"--module", "--registry", "--description", "--app-path", "--project-dir", "--debug", "--no-msgbox",
          "--message-box", "--headless", "--gui", "--terminal", "--seconds", "--simulated-time", "--fault ",
          "--fault-after", "--fault-for", "--slow-ms"})
        EXPECT_THAT(strOut, HasSubstr(pszOption));
    EXPECT_THAT(strOut, HasSubstr("=" + ZARN_DemoDefaultModule()));
    EXPECT_THAT(strOut, HasSubstr("=10"));
    // The registry's default is an empty text, so the help has to put it in words.
    EXPECT_THAT(strOut, HasSubstr("the per-user registry"));
}

}  // namespace
