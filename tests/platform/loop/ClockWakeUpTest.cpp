// A loop on a manual clock that waits for another thread to move time. Its idle handler says, as
// late as it can, that it is about to wait; the mover then puts the clock on the timer's next
// deadline. A wake-up lost between the loop finding its timer not yet due and its wait would
// leave it asleep with a due timer: the mover's wait for the tick then gives up after a bound
// that only such a fault reaches and ends the loop itself.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/loop/MessageLoop.h"
#include "tests/platform/loop/LoggingWnd.h"
#include "tests/platform/loop/ManualClockTest.h"

namespace zplat::test {
namespace {

constexpr int kRounds = 2000;
constexpr Duration kPeriod(10);
constexpr auto kSafety = std::chrono::seconds(60);
constexpr int kWatch = 100000;
constexpr int kAllTicks = 1;
constexpr int kWakeUpLost = -1;

enum class Move { Advance, AdvanceTo, Set, AdvanceTimeCall, SwitchClock };

struct MoveCase {
    const char* name;
    Move move;
};

void PrintTo(const MoveCase& moveCase, std::ostream* os) {
    *os << moveCase.name;
}

const MoveCase kMoves[] = {
    {"Advance", Move::Advance},
    {"AdvanceTo", Move::AdvanceTo},
    {"Set", Move::Set},
    {"AdvanceTime", Move::AdvanceTimeCall},
    {"SetClock", Move::SwitchClock},
};

class ClockMovedByAnotherThread : public ManualClockTest, public ::testing::WithParamInterface<MoveCase> {
protected:
    ~ClockMovedByAnotherThread() override { SetClock(&clock); }  // before laterClocks go

    // Puts the current clock on the deadline of the given round's tick.
    void MoveTo(int round) {
        const TimePoint target = TimePoint{} + (round + 1) * kPeriod;
        switch (GetParam().move) {
            case Move::Advance:
                clock.Advance(kPeriod);
                break;
            case Move::AdvanceTo:
                clock.AdvanceTo(target);
                break;
            case Move::Set:
                clock.Set(target);
                break;
            case Move::AdvanceTimeCall:
                AdvanceTime(kPeriod);
                break;
            case Move::SwitchClock:
                SetClock(laterClocks[round].get());
                break;
        }
    }

    std::vector<std::unique_ptr<ManualClock>> laterClocks;  // one per round, each at its deadline
};

TEST_P(ClockMovedByAnotherThread, WakesTheWaitingLoopEveryTime) {
    for (int round = 0; round < kRounds; ++round)
        laterClocks.push_back(std::make_unique<ManualClock>(TimePoint{} + (round + 1) * kPeriod));

    LoggingWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    ModalLoop modal;
    std::vector<long long> ticks;  // ns since the clock's start

    // The mover watches ticksWhenIdle closely, so that its move often lands just as the loop
    // begins to wait; past a short watch it waits on the condition variable, up to the bound.
    std::atomic<int> ticksWhenIdle{-1};
    std::mutex mutex;
    std::condition_variable idle;
    wnd.onMessage = [&](UINT message, WPARAM) -> LRESULT {
        if (message != WM_TIMER) return 0;
        ticks.push_back(std::chrono::nanoseconds(CurrentClock().Now().time_since_epoch()).count());
        if (ticks.size() == kRounds) modal.End(kAllTicks);
        return 0;
    };
    // Standing in for the user, it does nothing: only another thread can move time on.
    modal.SetIdleHandler([&] {
        std::lock_guard<std::mutex> lock(mutex);
        ticksWhenIdle.store(static_cast<int>(ticks.size()));
        idle.notify_one();
    });
    wnd.SetTimer(1, static_cast<UINT>(kPeriod.count()));

    std::thread mover([&] {
        for (int round = 0; round < kRounds; ++round) {
            auto loopIsIdle = [&] { return ticksWhenIdle.load() == round; };
            for (int watch = 0; watch < kWatch && !loopIsIdle(); ++watch) std::this_thread::yield();
            {
                std::unique_lock<std::mutex> lock(mutex);
                if (!idle.wait_for(lock, kSafety, loopIsIdle)) {
                    modal.End(kWakeUpLost);
                    return;
                }
            }
            MoveTo(round);
        }
    });
    const int result = modal.Run();
    mover.join();

    EXPECT_EQ(result, kAllTicks) << "a wake-up was lost after " << ticks.size() << " ticks";
    std::vector<long long> grid;
    for (int round = 0; round < static_cast<int>(ticks.size()); ++round)
        grid.push_back(std::chrono::nanoseconds((round + 1) * kPeriod).count());
    EXPECT_EQ(ticks, grid);
}

INSTANTIATE_TEST_SUITE_P(Moves, ClockMovedByAnotherThread, ::testing::ValuesIn(kMoves),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace zplat::test
