// The signals that end the demo host: each one reaches the loop through the pipe, a signal the
// process was started with ignored stays ignored, and SIGPIPE is ignored while the host runs.
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "host/CZARN_DemoSignals.h"
#include "platform/loop/MessageLoop.h"

namespace {

void (*Disposition(int nSignal))(int) {
    struct sigaction now {};
    sigaction(nSignal, nullptr, &now);
    return now.sa_handler;
}

TEST(DemoSignals, EachSignalThatEndsTheProcessReachesTheLoopInOrder) {
    CZARN_DemoSignals signals;
    std::string strError;
    ASSERT_TRUE(signals.Begin(strError)) << strError;
    std::vector<int> came;
    ASSERT_TRUE(signals.Watch([&came](int nSignal) { came.push_back(nSignal); }));
    for (const int nSignal : CZARN_DemoSignals::kEnding) ASSERT_EQ(raise(nSignal), 0) << nSignal;
    ASSERT_EQ(raise(SIGWINCH), 0);
    zplat::PumpMessages();
    std::vector<int> expected(std::begin(CZARN_DemoSignals::kEnding), std::end(CZARN_DemoSignals::kEnding));
    expected.push_back(SIGWINCH);
    EXPECT_EQ(came, expected);

    // Without a watch they wait, and the first that ends the process is told.
    signals.Unwatch();
    ASSERT_EQ(raise(SIGWINCH), 0);
    ASSERT_EQ(raise(SIGUSR2), 0);
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_EQ(signals.TakeEnding(), SIGUSR2);
    EXPECT_EQ(signals.TakeEnding(), 0) << "taken";
}

TEST(DemoSignals, AnIgnoredSignalStaysIgnoredAndSigpipeIsIgnoredWhileTheyLast) {
    const auto previousHup = std::signal(SIGHUP, SIG_IGN);
    {
        CZARN_DemoSignals signals;
        std::string strError;
        ASSERT_TRUE(signals.Begin(strError)) << strError;
        EXPECT_EQ(Disposition(SIGHUP), SIG_IGN) << "as nohup leaves it";
        EXPECT_EQ(Disposition(SIGPIPE), SIG_IGN);
        EXPECT_NE(Disposition(SIGTERM), SIG_DFL);
        ASSERT_EQ(raise(SIGHUP), 0);
        ASSERT_EQ(raise(SIGPIPE), 0);
        EXPECT_EQ(signals.TakeEnding(), 0);
    }
    // The end puts back what there was.
    EXPECT_EQ(Disposition(SIGHUP), SIG_IGN);
    EXPECT_EQ(Disposition(SIGPIPE), SIG_DFL);
    EXPECT_EQ(Disposition(SIGTERM), SIG_DFL);
    std::signal(SIGHUP, previousHup);
}

}  // namespace
