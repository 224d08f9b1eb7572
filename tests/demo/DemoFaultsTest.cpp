// Each fault of the simulated processor switched on at run time, what the control and the host's
// statistics make of it, and the recovery once it is switched off again.
#include <gtest/gtest.h>

#include <ostream>

#include "host/CZARN_DemoRetryPresenter.h"
#include "tests/demo/DemoHostFixture.h"

namespace zarn::demo {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

struct FaultCase {
    const char* pszName;
    EZARN_DemoFault eFault;
    long ZARN_DemoGroupStatistics::*pnFailures;  // the failures the fault gives, or null
    long nReads;                                 // "VUMeters" reads in the two seconds of the fault
    long nLate;                                  // intervals above 75 ms among them
    long nQuestions;
    zplat::ClockDuration maxTime;  // the longest "GetData"
    bool bMetersShown;             // whether the meters still get values
};

void PrintTo(const FaultCase& c, std::ostream* pOut) {
    *pOut << c.pszName;
}

class DemoFaultTest : public DemoHostTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DemoFaultTest, ShowsInTheStatisticsAndTheControlRecovers) {
    const FaultCase& c = GetParam();
    CZARN_DemoRetryPresenter retry;  // every question is answered Retry, as in the headless mode
    StartHost();
    RunUntilPolling();
    const ZARN_DemoGroupStatistics before = Group("VUMeters");
    const CZARN_DemoLinkedControl& meter = host->LinkedControls().front();
    const long nShows = meter.Shows();

    host->Processor().SetFault(c.eFault);
    ASSERT_EQ(Run(seconds(2)), EZARN_DemoEnd::Time);
    const ZARN_DemoGroupStatistics during = Group("VUMeters");
    EXPECT_EQ(during.nReads - before.nReads, c.nReads);
    if (c.pnFailures != nullptr) {
        EXPECT_EQ(during.*c.pnFailures - before.*c.pnFailures, c.nReads);
    }
    EXPECT_EQ(during.Failures() - before.Failures(), c.pnFailures != nullptr ? c.nReads : 0);
    EXPECT_EQ(during.nLateIntervals - before.nLateIntervals, c.nLate);
    EXPECT_EQ(retry.Asked(), c.nQuestions);
    EXPECT_EQ(during.maxTime, c.maxTime);
    EXPECT_EQ(meter.Shows() > nShows, c.bMetersShown);
    if (c.pnFailures != nullptr) {
        ASSERT_TRUE(during.lastGood);
        EXPECT_GE(Now() - *during.lastGood, seconds(2)) << "no good read since the fault began";
    }

    // Switched off, the next second reads at the full rate again, all of it good.
    host->Processor().SetFault(EZARN_DemoFault::None);
    Run(milliseconds(100));  // the first tick after the fault may come late
    const ZARN_DemoGroupStatistics recovering = Group("VUMeters");
    Run(seconds(1));
    const ZARN_DemoGroupStatistics after = Group("VUMeters");
    EXPECT_EQ(after.nGood - recovering.nGood, 20);
    EXPECT_EQ(after.Failures(), during.Failures());
    EXPECT_EQ(after.nLateIntervals, recovering.nLateIntervals);
    EXPECT_EQ(after.lastTime, zplat::ClockDuration::zero());
    EXPECT_LE(Now() - *after.lastGood, milliseconds(50));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DemoFaultTest,
    ::testing::Values(
        // Error 54: the question each time, and Retry polls again 50 ms later.
        FaultCase{"NotResponding",
                  EZARN_DemoFault::NotResponding,
                  &ZARN_DemoGroupStatistics::nNotResponding,
                  40,
                  0,
                  40,
                  {},
                  false},
        // No block: polling stops and starts again through the start timer, 100 ms a read.
        FaultCase{
            "NoBlock", EZARN_DemoFault::NoBlock, &ZARN_DemoGroupStatistics::nNoBlock, 20, 19, 0, {}, false},
        // A short block: polling goes on at its rate, but the values stay as they were.
        FaultCase{"ShortBlock",
                  EZARN_DemoFault::ShortBlock,
                  &ZARN_DemoGroupStatistics::nShortBlock,
                  40,
                  0,
                  0,
                  {},
                  false},
        // A slow answer: each read blocks 200 ms, and the tick overdue by then follows at once,
        // once; the run's own end waits for the read that is blocking.
        FaultCase{"Slow", EZARN_DemoFault::Slow, nullptr, 11, 10, 0, milliseconds(200), true}),
    [](const auto& test) { return std::string(test.param.pszName); });

TEST_F(DemoHostTest, WithoutBoxesASilentProcessorIsAskedOnceASecond) {
    options.bNoMsgBox = true;
    StartHost();
    RunUntilPolling();
    const ZARN_DemoGroupStatistics before = Group("VUMeters");
    host->Processor().SetFault(EZARN_DemoFault::NotResponding);
    Run(seconds(3));
    EXPECT_EQ(Group("VUMeters").nNotResponding - before.nNotResponding, 3);
    EXPECT_TRUE(user.shown.empty());

    // Written to while silent, the processor takes nothing.
    const std::string strGain = "INPUT1_GAIN";
    host->Control().SetSingleValue("Preset." + strGain, strGain, 9, 0);
    host->Control().UpdateDataSendToHardware("Preset." + strGain, strGain);
    EXPECT_EQ(host->Statistics().LostWrites(), 1);

    // Answering again, it is read at the slow rate until the host resumes reading.
    host->Processor().SetFault(EZARN_DemoFault::None);
    const long nGood = Group("VUMeters").nGood;
    Run(seconds(2));
    EXPECT_EQ(Group("VUMeters").nGood - nGood, 2);
    EXPECT_EQ(host->Control().ResumeRead(), S_OK);
    const long nResumed = Group("VUMeters").nGood;
    Run(seconds(1));
    EXPECT_EQ(Group("VUMeters").nGood - nResumed, 20);
}

}  // namespace
}  // namespace zarn::demo
