// Watched file descriptors in loops on a manual clock: where their handlers stand in a pass,
// handlers that nest loops or end watches, timers beside them, and fds that hang up or close.
// Each pass looks at the fds without waiting, so a byte written into a pipe is seen at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/loop/FileDescriptorWatch.h"
#include "platform/loop/MessageLoop.h"
#include "tests/platform/loop/LoggingWnd.h"
#include "tests/platform/loop/ManualClockTest.h"
#include "tests/platform/loop/TestPipe.h"

namespace zplat::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr UINT kWmPosted = WM_USER + 1;
constexpr UINT kWmOpenBox = WM_USER + 2;
constexpr int kAnswered = 6;

// A window and a pipe whose handlers write what happens, in order, into one log.
class WatchedPipe : public ManualClockTest {
protected:
    WatchedPipe() {
        EXPECT_TRUE(wnd.CreateTargetWindow());
        wnd.onMessage = [this](UINT message, WPARAM id) -> LRESULT {
            if (message == kWmPosted) log.push_back("posted");
            if (message == WM_TIMER) log.push_back("timer " + std::to_string(id));
            return 0;
        };
    }

    LoggingWnd wnd;
    TestPipe pipe;
    std::vector<std::string> log;
};

TEST_F(WatchedPipe, APassHandlesPostedMessagesThenReadyFdsThenTimers) {
    FileDescriptorWatch watch(pipe.ReadEnd(), POLLIN,
                              [&](int, short) { log.push_back("fd " + pipe.Read()); });
    wnd.SetTimer(1, 100);
    clock.Advance(Duration(100));
    pipe.Write("k");
    ASSERT_TRUE(wnd.PostMessage(kWmPosted));
    PumpMessages();
    EXPECT_THAT(log, ElementsAre("posted", "fd k", "timer 1"));
}

// The handler reads nothing the first time and posts: the fd is handled once in that pass, the
// post goes first in the next one, and the timer waits until no message is left.
TEST_F(WatchedPipe, AReadyFdIsHandledOncePerPassAndWhatItPostsGoesBeforeTimers) {
    int calls = 0;
    FileDescriptorWatch watch(pipe.ReadEnd(), POLLIN, [&](int, short) {
        if (++calls == 1) {
            log.push_back("fd unread");
            ASSERT_TRUE(wnd.PostMessage(kWmPosted));
        } else {
            log.push_back("fd " + pipe.Read());
        }
    });
    wnd.SetTimer(1, 100);
    clock.Advance(Duration(100));
    pipe.Write("k");
    PumpMessages();
    EXPECT_THAT(log, ElementsAre("fd unread", "posted", "fd k", "timer 1"));
}

// Bytes that come with every tick shift no tick off its grid, and both timers keep their order.
TEST_F(WatchedPipe, TimersKeepTheirGridAndOrderBesideABusyFd) {
    FileDescriptorWatch watch(pipe.ReadEnd(), POLLIN, [&](int, short) {
        log.push_back("fd " + pipe.Read() + " " + std::to_string(NowMs()));
    });
    wnd.onMessage = [&](UINT message, WPARAM id) -> LRESULT {
        if (message != WM_TIMER) return 0;
        log.push_back("timer " + std::to_string(id) + " " + std::to_string(NowMs()));
        if (id == 1) pipe.Write("t");
        return 0;
    };
    wnd.SetTimer(1, 30);
    wnd.SetTimer(2, 50);
    AdvanceTime(Duration(150));
    EXPECT_THAT(log, ElementsAre("timer 1 30", "fd t 30", "timer 2 50", "timer 1 60", "fd t 60", "timer 1 90",
                                 "fd t 90", "timer 2 100", "timer 1 120", "fd t 120", "timer 1 150",
                                 "timer 2 150", "fd t 150"));
    EXPECT_THAT(wnd.TimesOf(1), ElementsAre(30, 60, 90, 120, 150));
}

// As a terminal answers a message box: the box opens from a posted message, the user types, and
// the key reaches the handler inside the box's loop.
TEST_F(WatchedPipe, AKeyTypedWhileAModalBoxIsOpenReachesItsHandler) {
    ModalLoop box;
    int boxResult = 0;
    int keyDepth = 0;
    wnd.onMessage = [&](UINT message, WPARAM) -> LRESULT {
        if (message == kWmOpenBox) boxResult = box.Run();
        return 0;
    };
    FileDescriptorWatch terminal(pipe.ReadEnd(), POLLIN, [&](int, short) {
        keyDepth = LoopDepth();
        const std::string key = pipe.Read();
        if (box.IsRunning() && key == "y") box.End(kAnswered);
    });
    int idleCalls = 0;
    box.SetIdleHandler([&] {
        if (++idleCalls == 1)
            pipe.Write("y");
        else
            box.End(-99);  // the key was not handled
    });
    ASSERT_TRUE(wnd.PostMessage(kWmOpenBox));
    PumpMessages();
    EXPECT_EQ(boxResult, kAnswered);
    EXPECT_EQ(keyDepth, 1);
}

// A handler runs a nested loop: there another fd fires, its own does not, though it is ready;
// back in the outer loop it fires again.
TEST_F(WatchedPipe, AHandlerThatRunsANestedLoopIsNotCalledAgainInsideIt) {
    TestPipe other;
    ModalLoop modal;
    int calls = 0;
    FileDescriptorWatch own(pipe.ReadEnd(), POLLIN, [&](int, short) {
        log.push_back("own " + pipe.Read(1) + " at depth " + std::to_string(LoopDepth()));
        if (++calls > 1) return;
        pipe.Write("2");
        other.Write("o");
        EXPECT_EQ(modal.Run(), 5);
    });
    FileDescriptorWatch second(other.ReadEnd(), POLLIN, [&](int, short) {
        log.push_back("other " + other.Read() + " at depth " + std::to_string(LoopDepth()));
        modal.End(5);
    });
    pipe.Write("1");
    PumpMessages();
    EXPECT_THAT(log, ElementsAre("own 1 at depth 0", "other o at depth 1", "own 2 at depth 0"));
}

TEST_F(WatchedPipe, AHandlerThatEndsItsOwnWatchIsNotCalledAgainAndRunsToItsEnd) {
    std::optional<FileDescriptorWatch> watch;
    auto text = std::make_shared<std::string>("handler state");
    watch.emplace(pipe.ReadEnd(), POLLIN, [&, text](int, short) {
        watch.reset();  // leaves the bytes unread
        log.push_back(*text);
    });
    pipe.Write("k");
    PumpMessages();
    PumpMessages();
    EXPECT_THAT(log, ElementsAre("handler state"));
    EXPECT_EQ(text.use_count(), 1);  // the handler went once it returned
}

TEST_F(WatchedPipe, AWatchEndedByAnEarlierHandlerOfThePassIsNotCalled) {
    TestPipe other;
    FileDescriptorWatchId second = 0;
    const FileDescriptorWatchId first = WatchFileDescriptor(pipe.ReadEnd(), POLLIN, [&](int, short) {
        log.push_back("first " + pipe.Read());
        EXPECT_TRUE(UnwatchFileDescriptor(second));
    });
    second = WatchFileDescriptor(other.ReadEnd(), POLLIN, [&](int, short) { log.push_back("second"); });
    pipe.Write("k");
    other.Write("k");
    PumpMessages();
    EXPECT_THAT(log, ElementsAre("first k"));
    EXPECT_FALSE(IsFileDescriptorWatched(second));
    EXPECT_TRUE(UnwatchFileDescriptor(first));
    EXPECT_FALSE(UnwatchFileDescriptor(first));
}

// A handler that ends its loop stops the pass: the other ready fd waits for the loop below.
TEST_F(WatchedPipe, AHandlerThatEndsItsLoopStopsThePass) {
    TestPipe other;
    ModalLoop modal;
    FileDescriptorWatch first(pipe.ReadEnd(), POLLIN, [&](int, short) {
        log.push_back("first " + pipe.Read() + " at depth " + std::to_string(LoopDepth()));
        modal.End(1);
    });
    FileDescriptorWatch second(other.ReadEnd(), POLLIN, [&](int, short) {
        log.push_back("second " + other.Read() + " at depth " + std::to_string(LoopDepth()));
    });
    pipe.Write("k");
    other.Write("k");
    EXPECT_EQ(modal.Run(), 1);
    PumpMessages();
    EXPECT_THAT(log, ElementsAre("first k at depth 1", "second k at depth 0"));
}

TEST_F(WatchedPipe, AHandlerThatThrowsIsCalledAgainInTheNextPass) {
    int calls = 0;
    FileDescriptorWatch watch(pipe.ReadEnd(), POLLIN, [&](int, short) {
        if (++calls == 1) throw std::runtime_error("handler failed");
        log.push_back("fd " + pipe.Read());
    });
    pipe.Write("k");
    EXPECT_THROW(PumpMessages(), std::runtime_error);
    PumpMessages();
    EXPECT_THAT(log, ElementsAre("fd k"));
}

TEST(FileDescriptorWatchArguments, AWatchThatCannotWorkIsRefused) {
    TestPipe pipe;
    const int closedFd = pipe.ReadEnd();
    pipe.CloseReadEnd();
    EXPECT_EQ(WatchFileDescriptor(-1, POLLIN, [](int, short) {}), 0u);
    EXPECT_EQ(WatchFileDescriptor(closedFd, POLLIN, [](int, short) {}), 0u);
    EXPECT_EQ(WatchFileDescriptor(pipe.WriteEnd(), POLLOUT, nullptr), 0u);
    EXPECT_FALSE(UnwatchFileDescriptor(0));
    EXPECT_FALSE(IsFileDescriptorWatched(0));
    EXPECT_FALSE(FileDescriptorWatch().IsWatching());
}

// The ends of an fd: each reaches the handler, which is told once when the fd can give nothing
// more, and the watch goes. A watch that stayed would be ready in every pass: the handler then
// ends it itself after a few calls, so the fault shows as more calls rather than a hang.
enum class End { WriteEndClosed, WriteEndClosedWithDataLeft, WatchedFdClosed, ReaderGoneUnderAWriteWatch };

struct EndCase {
    const char* name;
    End end;
    std::vector<short> reports;  // revents of each call, in order
};

void PrintTo(const EndCase& endCase, std::ostream* os) {
    *os << endCase.name;
}

const EndCase kEnds[] = {
    {"WriteEndClosed", End::WriteEndClosed, {POLLHUP}},
    {"WriteEndClosedWithDataLeft", End::WriteEndClosedWithDataLeft, {POLLIN | POLLHUP, POLLHUP}},
    {"WatchedFdClosed", End::WatchedFdClosed, {POLLNVAL}},
    {"ReaderGoneUnderAWriteWatch", End::ReaderGoneUnderAWriteWatch, {POLLOUT | POLLERR}},
};

class AnFdThatEnds : public ManualClockTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AnFdThatEnds, IsReportedOnceAndItsWatchGoes) {
    TestPipe pipe;
    const End end = GetParam().end;
    const bool writeWatch = end == End::ReaderGoneUnderAWriteWatch;
    std::vector<short> reports;
    FileDescriptorWatchId id = 0;
    id = WatchFileDescriptor(writeWatch ? pipe.WriteEnd() : pipe.ReadEnd(), writeWatch ? POLLOUT : POLLIN,
                             [&](int, short revents) {
                                 reports.push_back(revents);
                                 if ((revents & POLLIN) != 0) pipe.Read();
                                 if (reports.size() == 5) UnwatchFileDescriptor(id);
                             });
    ASSERT_NE(id, 0u);
    switch (end) {
        case End::WriteEndClosedWithDataLeft:
            pipe.Write("k");
            [[fallthrough]];
        case End::WriteEndClosed:
            pipe.CloseWriteEnd();
            break;
        case End::WatchedFdClosed:
            pipe.CloseReadEnd();
            break;
        case End::ReaderGoneUnderAWriteWatch:
            pipe.CloseReadEnd();
            break;
    }
    AdvanceTime(Duration(100));
    EXPECT_EQ(reports, GetParam().reports);
    EXPECT_FALSE(IsFileDescriptorWatched(id));
}

INSTANTIATE_TEST_SUITE_P(Ends, AnFdThatEnds, ::testing::ValuesIn(kEnds),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace zplat::test
