// The headless mode as scripts run it: simulated seconds, a fault switched on and off on the
// command line, the report's lines, and a host that cannot start.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <csignal>
#include <regex>
#include <sstream>

#include "host/ZARN_DemoHeadless.h"
#include "tests/demo/DemoHostFixture.h"

namespace zarn::demo {
namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;

struct Report {
    int nStatus;
    std::string strOut;
    std::string strErr;
};

// Runs the whole headless mode in one call and returns once it has ended, with both streams kept
// apart so that a test can require one of them to be empty.
Report RunHeadless(const ZARN_DemoOptions& options) {
    std::ostringstream out, err;
    const int nStatus = ZARN_DemoRunHeadless(options, out, err);
    return {nStatus, out.str(), err.str()};
}

std::vector<std::string> LinesStartingWith(const std::string& strText, const std::string& strStart) {
    std::vector<std::string> lines;
    std::istringstream in(strText);
    for (std::string strLine; std::getline(in, strLine);) {
        // rfind with position 0 can match only at the start of the line, so this is a prefix test
        // that does not search the rest.
        if (strLine.rfind(strStart, 0) == 0) lines.push_back(strLine);
    }
    return lines;
}

// Holds options only, no host: the headless run is given the options and two streams. The folder
// is declared before the options because members are initialised in that order and TestOptions
// takes the folder.
class DemoHeadlessTest : public ::testing::Test {
protected:
    DemoHeadlessTest() {
        options.bHeadless = true;
        options.bSimulatedTime = true;
    }
    ScratchFolder folder;
    ZARN_DemoOptions options = TestOptions(folder);
};

TEST_F(DemoHeadlessTest, SimulatedSecondsPassAtOnceAndTheReportSaysWhatHappened) {
    // The polled meter reads come at 550, 600 and so on up to 9950 ms, which is 9400 / 50 + 1 =
    // 189; with the description's read that makes the 190 below. The last one is 50 ms old when
    // the run ends at 10000 ms, hence since-good-ms=50.
    options.dSeconds = 10;
    const Report report = RunHeadless(options);
    ASSERT_EQ(report.nStatus, 0) << report.strErr;
    EXPECT_EQ(report.strErr, "");
    const std::string& out = report.strOut;
    // The elapsed time can be compared exactly because the clock is simulated; only the process
    // line at the end varies with the machine.
    EXPECT_THAT(out, HasSubstr("run seconds=10.000 elapsed-ms=10000 clock=simulated end=time\n"));
    EXPECT_THAT(out, ContainsRegex("module path=[^ ]+ZARN_DataManager.OCX registration=registered\n"));
    EXPECT_THAT(out, ContainsRegex("description path=[^ ]+description.csv groups=4 variables=32\n"));
    // The description's read, then a read every 50 ms from 550 ms on; "PlugIns" with every 20th.
    EXPECT_THAT(
        out,
        HasSubstr("group name=VUMeters reads=190 good=190 not-responding=0 no-block=0 short-block=0 "
                  "reads-per-second=19.00 last-ms=0.000 average-ms=0.000 max-ms=0.000 since-good-ms=50\n"));
    // One read comes from the description and nine from polling: a "PlugIns" read follows every
    // nineteenth meter read, and 189 reads hold nineteen nine times.
    EXPECT_THAT(out, HasSubstr("group name=PlugIns reads=10 good=10 "));
    EXPECT_THAT(out, HasSubstr("group name=Preset reads=1 good=1 "));
    EXPECT_THAT(
        out, HasSubstr("polling group=VUMeters target-ms=50 period-ms=50.0 late-ticks=0 late-above-ms=75\n"));
    EXPECT_THAT(out, HasSubstr("errors not-responding=0 no-block=0 short-block=0\n"));
    EXPECT_THAT(out, HasSubstr("writes count=0 lost=0\n"));
    EXPECT_THAT(out, HasSubstr("questions asked=0\n"));
    EXPECT_THAT(out, HasSubstr("descriptions count=0\n"));
    EXPECT_THAT(out, ContainsRegex("process cpu-ms=[0-9]+ wall-ms=[0-9]+\n$"));

    // One line per linked control, its values as they stand.
    const std::vector<std::string> linked = LinesStartingWith(out, "linked ");
    // One line for each of the 32 variables the description line counts.
    ASSERT_EQ(linked.size(), 32u);
    // shown=189 is one less than the group's 190 reads, since the description's read initialises a
    // control without counting as shown. How often a meter changed is left open.
    const std::regex meter(
        "linked group=VUMeters variable=INPUT[1-8]_METER shown=189 changes=[0-9]+ values=[0-9]+,[0-9]+");
    // changes=1 is the initial value alone; nothing writes to these variables during the run. The
    // count of shows is open because "PlugIns" is polled while the other two groups are not.
    const std::regex value(
        "linked group=(PlugIns|Preset|Settings) variable=[A-Z0-9_]+ shown=[0-9]+ changes=1 "
        "values=[0-9]+(,[0-9]+)*");
    // The eight meters must come first among the linked lines, and regex_match takes the whole
    // line, so an extra field fails too.
    for (std::size_t i = 0; i < linked.size(); ++i)
        EXPECT_TRUE(std::regex_match(linked[i], i < 8 ? meter : value)) << linked[i];
    // The presets and settings read what the processor held at power-on (examples/memory.csv).
    EXPECT_THAT(out, HasSubstr("linked group=Preset variable=INPUT1_GAIN shown=0 changes=1 values=180\n"));
    // The name is stored as one character code per value; these eight spell "Live mix".
    EXPECT_THAT(out,
                HasSubstr(" variable=PRESET_NAME shown=0 changes=1 values=76,105,118,101,32,109,105,120\n"));
    EXPECT_THAT(out, HasSubstr(" variable=OUTPUT_ROUTING shown=0 changes=1 values=1,2,3,4\n"));
    // Run again on the same registry: the module is registered there already.
    EXPECT_THAT(RunHeadless(options).strOut, HasSubstr(" registration=already\n"));
}

// The fault begins one second into the run and lasts one second, which leaves about two seconds to
// show the recovery.
TEST_F(DemoHeadlessTest, AFaultOnTheCommandLineComesAndGoes) {
    options.dSeconds = 4;
    options.eFault = EZARN_DemoFault::NotResponding;
    options.dFaultAfter = 1;
    options.dFaultFor = 1;
    const Report report = RunHeadless(options);
    ASSERT_EQ(report.nStatus, 0) << report.strErr;
    // From 1 s to 2 s every read finds the processor silent and the question is answered Retry.
    EXPECT_THAT(report.strOut, HasSubstr("errors not-responding=20 no-block=0 short-block=0\n"));
    // Each silent read asks one question, and Retry keeps the polling at 50 ms, so one second
    // gives 1000 / 50 = 20 of both.
    EXPECT_THAT(report.strOut, HasSubstr("questions asked=20\n"));
    EXPECT_THAT(report.strOut, HasSubstr("fault now=none "));
    // Polling from 550 to 3950 ms gives 69 reads, and the description's read makes 70. Less the 20
    // silent ones, 50 are good, the last of them 50 ms before the end.
    EXPECT_THAT(report.strOut,
                ContainsRegex("group name=VUMeters reads=70 good=50 [^\n]* since-good-ms=50\n"));
}

// A signal that came while the host started ends the run as soon as its loop runs; the report is
// written as it stands, and the status says which signal it was.
TEST_F(DemoHeadlessTest, ASignalEndsTheRunWithTheReportSoFar) {
    options.dSeconds = 60;
    CZARN_DemoSignals signals;
    std::string strError;
    // Begin must come before raise: the default action of SIGUSR1 ends the process, and the whole
    // test program with it.
    ASSERT_TRUE(signals.Begin(strError)) << strError;
    ASSERT_EQ(raise(SIGUSR1), 0);
    std::ostringstream out, err;
    // The status follows the shell's convention for a process ended by a signal, 128 plus the
    // signal's number.
    EXPECT_EQ(ZARN_DemoRunHeadless(options, out, err, &signals), 128 + SIGUSR1);
    EXPECT_EQ(err.str(), "");
    // seconds is the time asked for, elapsed-ms the time run: the signal was already waiting, so
    // no simulated time passed.
    EXPECT_THAT(out.str(),
                HasSubstr("run seconds=60.000 elapsed-ms=0 clock=simulated end=signal signal=USR1\n"));
    // The one read is the description's, made while the host started; polling had not begun.
    EXPECT_THAT(out.str(), HasSubstr("group name=VUMeters reads=1 good=1 "));
    EXPECT_THAT(out.str(), ContainsRegex("process cpu-ms=[0-9]+ wall-ms=[0-9]+\n$"));
}

TEST_F(DemoHeadlessTest, AHostThatCannotStartSaysWhyAndPrintsNoReport) {
    // The changes are plain function pointers, which a lambda converts to only without captures,
    // so the scratch folder is passed in as a parameter.
    const struct {
        const char* pszName;
        void (*change)(ZARN_DemoOptions&, const ScratchFolder&);
        const char* pszReason;
    } cases[] = {
        {"no description",
         [](ZARN_DemoOptions& o, const ScratchFolder& f) {
             o.strDescription = (f.Path() / "none.csv").string();
         },
         "cannot open the description"},
        {"a memory image that cannot be read",
         [](ZARN_DemoOptions& o, const ScratchFolder& f) { o.strMemory = (f.Path() / "none.csv").string(); },
         "cannot open the memory image"},
        {"no module",
         [](ZARN_DemoOptions& o, const ScratchFolder& f) { o.strModule = (f.Path() / "none.OCX").string(); },
         "cannot load the module"},
        // Neither file is read unless it is a regular file.
        {"/dev/zero as the description",
         [](ZARN_DemoOptions& o, const ScratchFolder&) { o.strDescription = "/dev/zero"; },
         "the description /dev/zero is a character device, not a regular file"},
        {"a FIFO as the description",
         [](ZARN_DemoOptions& o, const ScratchFolder& f) { o.strDescription = (f.Path() / "fifo").string(); },
         "fifo is a FIFO, not a regular file"},
        {"a directory as the description",
         [](ZARN_DemoOptions& o, const ScratchFolder& f) { o.strDescription = f.Path().string(); },
         "is a directory, not a regular file"},
        {"/dev/zero as the memory image",
         [](ZARN_DemoOptions& o, const ScratchFolder&) { o.strMemory = "/dev/zero"; },
         "the memory image /dev/zero is a character device, not a regular file"},
        {"a FIFO as the memory image",
         [](ZARN_DemoOptions& o, const ScratchFolder& f) { o.strMemory = (f.Path() / "fifo").string(); },
         "fifo is a FIFO, not a regular file"},
        {"a directory as the memory image",
         [](ZARN_DemoOptions& o, const ScratchFolder& f) { o.strMemory = f.Path().string(); },
         "is a directory, not a regular file"},
    };
    // Nobody ever writes to this FIFO, and /dev/zero has no end. A host that opened the one or
    // read the other to its end would hang here instead of failing, so the kind of file has to be
    // checked first.
    ASSERT_EQ(mkfifo((folder.Path() / "fifo").c_str(), 0600), 0);
    for (const auto& c : cases) {
        // Each case changes one setting in a copy, so the others stay good and the reason reported
        // can come only from that change.
        ZARN_DemoOptions changed = options;
        c.change(changed, folder);
        const Report report = RunHeadless(changed);
        EXPECT_EQ(report.nStatus, 1) << c.pszName;
        // A script reading the standard output must find nothing there, not even the first lines
        // of a report; the reason goes to the error stream.
        EXPECT_EQ(report.strOut, "") << c.pszName;
        EXPECT_THAT(report.strErr, HasSubstr(c.pszReason)) << c.pszName;
    }
}

}  // namespace
}  // namespace zarn::demo
