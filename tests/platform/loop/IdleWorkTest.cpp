// Idle work: when the loops of a thread call it (each time they run out of work, before the idle
// handler and the wait), what it may queue or end, and that it never holds a manual clock still.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/loop/IdleWork.h"
#include "platform/loop/MessageLoop.h"
#include "tests/platform/loop/LoggingWnd.h"
#include "tests/platform/loop/ManualClockTest.h"

namespace zplat::test {
namespace {

using ::testing::ElementsAre;

constexpr UINT kWmWork = WM_USER + 1;

class IdleWorkTest : public ManualClockTest {
protected:
    IdleWorkTest() { EXPECT_TRUE(wnd.CreateTargetWindow()); }
    LoggingWnd wnd;
    std::vector<std::string> events;
};

// Each time the modal loop runs out of work: the pieces in the order added, then the idle
// handler; a post from the idle work is handled before the handler is called.
TEST_F(IdleWorkTest, RunsInOrderBeforeTheIdleHandlerWhenTheLoopRunsOutOfWork) {
    ModalLoop loop;
    int nPosts = 0;
    const IdleWork first([&] {
        events.push_back("first");
        if (nPosts++ == 0) wnd.PostMessage(kWmWork);
    });
    const IdleWork second([&] { events.push_back("second"); });
    wnd.onMessage = [&](UINT message, WPARAM) -> LRESULT {
        if (message == kWmWork) events.push_back("posted");
        return 0;
    };
    loop.SetIdleHandler([&] {
        events.push_back("idle handler");
        loop.End(7);
    });
    EXPECT_EQ(loop.Run(), 7);
    EXPECT_THAT(events, ElementsAre("first", "second", "posted", "first", "second", "idle handler"));
}

TEST_F(IdleWorkTest, EndingTheLoopFromIdleWorkEndsItWithoutTheIdleHandler) {
    ModalLoop loop;
    const IdleWork ends([&] { loop.End(3); });
    bool bIdleHandler = false;
    loop.SetIdleHandler([&] { bIdleHandler = true; });
    EXPECT_EQ(loop.Run(), 3);
    EXPECT_FALSE(bIdleHandler);
}

// Idle work is no work: a loop on the manual clock still moves it to the next timer.
TEST_F(IdleWorkTest, LeavesAManualClockFreeToMove) {
    int nCalls = 0;
    const IdleWork counts([&] { ++nCalls; });
    wnd.SetTimer(1, 100);
    EXPECT_TRUE(RunUntil([&] { return !wnd.TimesOf(1).empty(); }, Duration(1000)));
    EXPECT_THAT(wnd.TimesOf(1), ElementsAre(100));
    EXPECT_GE(nCalls, 1);
}

// PumpMessages calls it once it has handled what was ready, and handles what it queued.
TEST_F(IdleWorkTest, PumpMessagesCallsItAndHandlesWhatItQueued) {
    int nCalls = 0;
    const IdleWork posts([&] {
        if (++nCalls == 1) wnd.PostMessage(kWmWork);
    });
    EXPECT_TRUE(PumpMessages());  // nothing was ready, but the idle work posted
    EXPECT_EQ(nCalls, 2);
    ASSERT_EQ(wnd.Log().size(), 1u);
    EXPECT_EQ(wnd.Log()[0].message, kWmWork);
    EXPECT_FALSE(PumpMessages());
    EXPECT_EQ(nCalls, 3);
}

// A piece that pumps is not called again inside its own call; the others are.
TEST_F(IdleWorkTest, APieceRunningFurtherDownTheStackIsSkipped) {
    int nOuter = 0;
    int nOther = 0;
    const IdleWork pumps([&] {
        ++nOuter;
        PumpMessages();
    });
    const IdleWork other([&] { ++nOther; });
    PumpMessages();
    EXPECT_EQ(nOuter, 1);
    EXPECT_EQ(nOther, 2);  // inside the nested pump, then after the first piece
}

TEST_F(IdleWorkTest, APieceMayRemoveItselfAndAddAnother) {
    IdleWorkId self = 0;
    IdleWorkId added = 0;
    self = AddIdleWork([&] {
        events.push_back("self");
        EXPECT_TRUE(RemoveIdleWork(self));
        EXPECT_FALSE(RemoveIdleWork(self));
        added = AddIdleWork([&] { events.push_back("added"); });
    });
    PumpMessages();
    PumpMessages();
    EXPECT_THAT(events, ElementsAre("self", "added", "added"));
    EXPECT_TRUE(RemoveIdleWork(added));
}

TEST_F(IdleWorkTest, EndsWithItsObjectAndNamesNothingElse) {
    int nCalls = 0;
    {
        const IdleWork counts([&] { ++nCalls; });
        EXPECT_NE(counts.Id(), 0u);
        PumpMessages();
    }
    PumpMessages();
    EXPECT_EQ(nCalls, 1);
    EXPECT_EQ(AddIdleWork({}), 0u);
    EXPECT_FALSE(RemoveIdleWork(0));
    EXPECT_FALSE(RemoveIdleWork(~IdleWorkId{0}));
}

// Each thread has its own: another thread's loop does not call this thread's idle work, nor can
// it remove it.
TEST_F(IdleWorkTest, BelongsToTheThreadThatAddedIt) {
    int nCalls = 0;
    const IdleWork counts([&] { ++nCalls; });
    std::thread other([&] {
        PumpMessages();
        EXPECT_FALSE(RemoveIdleWork(counts.Id()));
    });
    other.join();
    EXPECT_EQ(nCalls, 0);
    PumpMessages();
    EXPECT_EQ(nCalls, 1);
}

}  // namespace
}  // namespace zplat::test
