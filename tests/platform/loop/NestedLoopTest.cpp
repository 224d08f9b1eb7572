// Loops on one thread on a manual clock: nested modal loops, the order of a pass, what a
// destroyed window still receives, and how each loop waits and ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/loop/MessageLoop.h"
#include "tests/platform/loop/LoggingWnd.h"
#include "tests/platform/loop/ManualClockTest.h"

namespace zplat::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr UINT_PTR kPollTimer = 5555;
constexpr UINT_PTR kStartTimer = 8888;
constexpr UINT kWmFirst = WM_USER + 1;
constexpr UINT kWmSecond = WM_USER + 2;
constexpr UINT kWmThird = WM_USER + 3;

class NestedLoops : public ManualClockTest {
protected:
    NestedLoops() { EXPECT_TRUE(wnd.CreateTargetWindow()); }
    LoggingWnd wnd;
};

// As the control does it: the polling handler asks a modal question; inside the question's loop
// the start timer re-arms polling, and polling fires again while its first handler still waits.
TEST_F(NestedLoops, ATimerFiresInAModalLoopRunFromItsOwnHandler) {
    ModalLoop question;
    int pollDepth = 0;
    wnd.onMessage = [&](UINT message, WPARAM id) -> LRESULT {
        if (message != WM_TIMER) return 0;
        if (id == kStartTimer) {
            wnd.KillTimer(kStartTimer);
            wnd.SetTimer(kPollTimer, 50);
        } else if (++pollDepth == 1) {
            EXPECT_EQ(question.Run(), 1);
        } else if (question.IsRunning() && !wnd.TimesOf(kStartTimer).empty()) {
            question.End(1);
        }
        return 0;
    };
    wnd.SetTimer(kPollTimer, 50);
    wnd.SetTimer(kStartTimer, 120);
    AdvanceTime(Duration(50));

    EXPECT_THAT(
        wnd.Log(),
        ElementsAre(Received{0, WM_TIMER, kPollTimer, 50, 0}, Received{0, WM_TIMER, kPollTimer, 100, 1},
                    Received{0, WM_TIMER, kStartTimer, 120, 1}, Received{0, WM_TIMER, kPollTimer, 170, 1}));
    EXPECT_FALSE(question.IsRunning());
    // Polling goes on from where the question left the clock.
    AdvanceTime(Duration(50));
    EXPECT_THAT(wnd.TimesOf(kPollTimer), ElementsAre(50, 100, 170, 220));
}

// Both timers are due in one pass; the first one's handler runs a nested loop, where the second
// fires. Back in the outer pass, the second must not fire again for the same deadline.
TEST_F(NestedLoops, ATimerThatFiredInANestedLoopIsNotFiredAgainByTheOuterPass) {
    ModalLoop modal;
    wnd.onMessage = [&](UINT message, WPARAM id) -> LRESULT {
        if (message != WM_TIMER) return 0;
        if (id == 1 && !modal.IsRunning())
            modal.Run();
        else if (id == 2)
            modal.End(0);
        return 0;
    };
    wnd.SetTimer(1, 100);
    wnd.SetTimer(2, 100);
    AdvanceTime(Duration(100));
    EXPECT_THAT(wnd.Log(), ElementsAre(Received{0, WM_TIMER, 1, 100, 0}, Received{0, WM_TIMER, 2, 100, 1}));
}

TEST_F(NestedLoops, AModalLoopEndedByAHandlerLeavesTheRestOfTheQueueToTheOuterLoop) {
    ModalLoop modal;
    int modalResult = 0;
    wnd.onMessage = [&](UINT message, WPARAM) -> LRESULT {
        if (message == kWmFirst) {
            wnd.PostMessage(kWmSecond);
            wnd.PostMessage(kWmThird);
            modalResult = modal.Run();
        } else if (message == kWmSecond) {
            modal.End(5);
        }
        return 0;
    };
    wnd.PostMessage(kWmFirst);
    const bool done = RunUntil([&] { return wnd.Log().size() == 3; }, Duration(1000));

    EXPECT_TRUE(done);
    EXPECT_EQ(modalResult, 5);
    EXPECT_THAT(wnd.Log(), ElementsAre(Received{0, kWmFirst, 0, 0, 1}, Received{0, kWmSecond, 0, 0, 2},
                                       Received{0, kWmThird, 0, 0, 1}));
    EXPECT_EQ(NowMs(), 0);  // the work was there: no time had to pass
}

TEST_F(NestedLoops, EndingAModalLoopBeforeItRunsMakesRunReturnAtOnce) {
    ModalLoop modal;
    modal.End(4);
    EXPECT_EQ(modal.Run(), 4);
    EXPECT_FALSE(modal.IsRunning());
}

TEST_F(NestedLoops, AMessagePostedByATimerHandlerGoesBeforeTheNextDueTimer) {
    wnd.onMessage = [&](UINT message, WPARAM id) -> LRESULT {
        if (message == WM_TIMER && id == 1) wnd.PostMessage(kWmFirst);
        return 0;
    };
    wnd.SetTimer(1, 100);
    wnd.SetTimer(2, 100);
    AdvanceTime(Duration(100));
    EXPECT_THAT(wnd.Log(), ElementsAre(Received{0, WM_TIMER, 1, 100, 0}, Received{0, kWmFirst, 0, 100, 0},
                                       Received{0, WM_TIMER, 2, 100, 0}));
}

// A message posted during a pass waits for the next one, so a loop looks at its condition between
// a message and the one it posts.
TEST_F(NestedLoops, AMessagePostedByItsOwnHandlerWaitsForTheNextPass) {
    int handled = 0;
    wnd.onMessage = [&](UINT message, WPARAM) -> LRESULT {
        if (message == kWmFirst && ++handled < 100) wnd.PostMessage(kWmFirst);
        return 0;
    };
    wnd.PostMessage(kWmFirst);
    EXPECT_TRUE(RunUntil([&] { return handled == 5; }, Duration(1000)));
    EXPECT_EQ(handled, 5);
}

TEST_F(NestedLoops, ADestroyedWindowGetsNeitherItsPostedMessageNorItsDueTimer) {
    LoggingWnd target(1);
    ASSERT_TRUE(target.CreateTargetWindow());
    // Both timers fall due in the same pass; the first handler queues a message for the target
    // and destroys it before the target's turn.
    wnd.onMessage = [&](UINT message, WPARAM) -> LRESULT {
        if (message == WM_TIMER && target.m_hWnd != nullptr) {
            EXPECT_TRUE(target.PostMessage(kWmFirst));
            EXPECT_TRUE(target.DestroyWindow());
        }
        return 0;
    };
    wnd.SetTimer(1, 100);
    target.SetTimer(2, 100);
    AdvanceTime(Duration(300));
    EXPECT_THAT(target.Log(),
                ElementsAre(Received{1, WM_DESTROY, 0, 100, 0}, Received{1, WM_NCDESTROY, 0, 100, 0}));
    EXPECT_FALSE(target.PostMessage(kWmFirst));
}

TEST_F(NestedLoops, AWindowDestroyedInItsOwnHandlerFinishesItAndGetsNothingMore) {
    HWND hwndAfter = reinterpret_cast<HWND>(1);
    wnd.onMessage = [&](UINT message, WPARAM id) -> LRESULT {
        if (message == WM_TIMER && id == 1) {
            wnd.PostMessage(kWmFirst);
            EXPECT_TRUE(wnd.DestroyWindow());
            hwndAfter = wnd.m_hWnd;  // the handler goes on after the destruction
        }
        return 0;
    };
    wnd.SetTimer(1, 100);
    wnd.SetTimer(2, 100);
    AdvanceTime(Duration(1000));
    EXPECT_EQ(hwndAfter, nullptr);
    EXPECT_THAT(wnd.Log(), ElementsAre(Received{0, WM_TIMER, 1, 100, 0}, Received{0, WM_DESTROY, 0, 100, 0},
                                       Received{0, WM_NCDESTROY, 0, 100, 0}));
}

TEST_F(NestedLoops, AnIdleHandlerStandsInForMovingTheClock) {
    ModalLoop modal;
    int idleCalls = 0;
    modal.SetIdleHandler([&] {
        if (++idleCalls == 1)
            AdvanceTime(Duration(100));
        else
            modal.End(3);
    });
    wnd.SetTimer(1, 100);
    wnd.SetTimer(2, 500);
    EXPECT_EQ(modal.Run(), 3);
    EXPECT_EQ(idleCalls, 2);
    EXPECT_THAT(wnd.Log(), ElementsAre(Received{0, WM_TIMER, 1, 100, 1}));
    EXPECT_EQ(NowMs(), 100);  // the loop itself never moved the clock
}

TEST_F(NestedLoops, RunUntilMovesVirtualTimeToItsTimeout) {
    wnd.SetTimer(1, 100);
    EXPECT_FALSE(RunUntil([] { return false; }, Duration(350)));
    EXPECT_THAT(wnd.TimesOf(1), ElementsAre(100, 200, 300));
    EXPECT_EQ(NowMs(), 350);
    EXPECT_EQ(LoopDepth(), 0);
}

TEST_F(NestedLoops, RunUntilStopsAsSoonAsItsConditionHolds) {
    wnd.SetTimer(1, 100);
    EXPECT_TRUE(RunUntil([&] { return wnd.TimesOf(1).size() == 2; }, Duration(10000)));
    EXPECT_EQ(NowMs(), 200);
}

TEST_F(NestedLoops, TheMainLoopRunsUntilAHandlerEndsIt) {
    wnd.onMessage = [&](UINT message, WPARAM) -> LRESULT {
        EXPECT_EQ(LoopDepth(), 1);
        if (message == WM_TIMER && wnd.TimesOf(1).size() == 3) EndMessageLoop(4);
        return 0;
    };
    wnd.SetTimer(1, 100);
    EXPECT_EQ(RunMessageLoop(), 4);
    EXPECT_EQ(NowMs(), 300);
    EXPECT_EQ(LoopDepth(), 0);
}

TEST_F(NestedLoops, PumpingHandlesOnlyWhatIsReadyAndSaysWhetherThereWasAny) {
    wnd.SetTimer(1, 100);
    EXPECT_FALSE(PumpMessages());
    wnd.PostMessage(kWmFirst);
    EXPECT_TRUE(PumpMessages());
    EXPECT_EQ(NowMs(), 0);
    EXPECT_THAT(wnd.Log(), ElementsAre(Received{0, kWmFirst, 0, 0, 0}));
}

TEST_F(NestedLoops, AHandlerThatThrowsLeavesTheLoopUsable) {
    ModalLoop modal;
    wnd.onMessage = [&](UINT message, WPARAM) -> LRESULT {
        if (message == WM_TIMER && wnd.TimesOf(1).size() == 1) throw std::runtime_error("handler failed");
        if (message == WM_TIMER && modal.IsRunning()) modal.End(2);
        return 0;
    };
    wnd.SetTimer(1, 100);
    EXPECT_THROW(modal.Run(), std::runtime_error);
    EXPECT_FALSE(modal.IsRunning());
    EXPECT_EQ(LoopDepth(), 0);
    EXPECT_EQ(modal.Run(), 2);  // the timer goes on firing, now in a new run
    EXPECT_THAT(wnd.TimesOf(1), ElementsAre(100, 200));
}

// Quitting while loops are open above the main loop: each of them returns at once, innermost
// first, and the quit goes on down to the main loop, which returns its code. Should a loop run
// on instead, the innermost one still running ends itself from the tenth tick on.
enum class Quit { PostQuitMessage, EndMessageLoop };
enum class Above { Modal, RunUntil };

struct QuitCase {
    const char* name;
    Quit quit;
    std::vector<Above> above;  // the loops opened by ticks 1, 2, ... above the main loop
};

void PrintTo(const QuitCase& quitCase, std::ostream* os) {
    *os << quitCase.name;
}

const QuitCase kQuitCases[] = {
    {"PostQuitMessageEndsTheModalLoop", Quit::PostQuitMessage, {Above::Modal}},
    {"EndMessageLoopEndsTheModalLoop", Quit::EndMessageLoop, {Above::Modal}},
    {"PostQuitMessageEndsEveryLoopInnermostFirst",
     Quit::PostQuitMessage,
     {Above::Modal, Above::RunUntil, Above::Modal}},
    {"EndMessageLoopEndsEveryLoopInnermostFirst",
     Quit::EndMessageLoop,
     {Above::Modal, Above::RunUntil, Above::Modal}},
};

class QuitWithLoopsOpen : public NestedLoops, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitWithLoopsOpen, EndsThemAndThenTheMainLoop) {
    constexpr int kQuitCode = 7;
    constexpr int kEnough = 10;
    constexpr int kEndedOnItsOwn = 99;
    const std::vector<Above>& above = GetParam().above;
    std::vector<std::unique_ptr<ModalLoop>> modals(above.size());
    std::vector<std::string> returned;  // in the order the loops returned
    int ticks = 0;
    wnd.onMessage = [&](UINT message, WPARAM) -> LRESULT {
        if (message != WM_TIMER) return 0;
        const int tick = ++ticks;
        const auto level = static_cast<std::size_t>(tick - 1);
        if (level < above.size()) {
            if (above[level] == Above::Modal) {
                modals[level] = std::make_unique<ModalLoop>();
                const int result = modals[level]->Run();
                returned.push_back("modal " + std::to_string(level) + " gave " + std::to_string(result));
            } else {
                const bool done = RunUntil([&] { return ticks >= kEnough; }, Duration(100000));
                returned.push_back("RunUntil " + std::to_string(level) + " gave " + std::to_string(done));
            }
        } else if (level == above.size()) {
            if (GetParam().quit == Quit::PostQuitMessage)
                PostQuitMessage(kQuitCode);
            else
                EndMessageLoop(kQuitCode);
        } else if (tick >= kEnough) {
            for (auto it = modals.rbegin(); it != modals.rend(); ++it) {
                if (*it && (*it)->IsRunning()) {
                    (*it)->End(kEndedOnItsOwn);
                    break;
                }
            }
        }
        return 0;
    };
    wnd.SetTimer(1, 100);
    EXPECT_EQ(RunMessageLoop(), kQuitCode);

    std::vector<std::string> expected;
    for (std::size_t level = above.size(); level-- > 0;)
        expected.push_back(above[level] == Above::Modal ? "modal " + std::to_string(level) + " gave -1"
                                                        : "RunUntil " + std::to_string(level) + " gave 0");
    EXPECT_EQ(returned, expected);
    const auto quitTick = static_cast<int>(above.size()) + 1;
    EXPECT_EQ(ticks, quitTick);  // nothing ran after the quit
    EXPECT_EQ(NowMs(), 100 * quitTick);
    EXPECT_EQ(LoopDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuitWithLoopsOpen, ::testing::ValuesIn(kQuitCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A quit that no main loop takes stays with the thread: a modal loop opened meanwhile returns at
// once, and the next main loop takes it and returns its code; after that, loops run again.
TEST_F(NestedLoops, AQuitWithNoMainLoopWaitsForTheNextOne) {
    ModalLoop first, second;
    wnd.onMessage = [&](UINT message, WPARAM) -> LRESULT {
        if (message != WM_TIMER) return 0;
        const std::size_t tick = wnd.TimesOf(1).size();
        if (tick == 1) PostQuitMessage(5);
        if (tick == 2) EndMessageLoop(6);
        if (tick >= 10) {  // should the quit not end them
            for (ModalLoop* modal : {&first, &second})
                if (modal->IsRunning()) modal->End(99);
            EndMessageLoop(99);
        }
        return 0;
    };
    wnd.SetTimer(1, 100);
    EXPECT_EQ(first.Run(), -1);
    EXPECT_EQ(second.Run(), -1);
    EXPECT_EQ(NowMs(), 100);
    EXPECT_EQ(RunMessageLoop(), 5);
    EXPECT_EQ(NowMs(), 100);
    EXPECT_EQ(RunMessageLoop(), 6);
    EXPECT_EQ(NowMs(), 200);
}

TEST(AdvanceTimeDeathTest, AdvancingTimeNeedsAManualClock) {
    EXPECT_DEATH(
        {
            SystemClock realTime;
            ScopedClock scope(realTime);
            AdvanceTime(Duration(10));
        },
        "ManualClock");
}

}  // namespace
}  // namespace zplat::test
