// Window timers on a manual clock: when they fire, in which order, and what setting, killing and
// handlers that do either change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <utility>
#include <vector>

#include "platform/loop/MessageLoop.h"
#include "tests/platform/loop/LoggingWnd.h"
#include "tests/platform/loop/ManualClockTest.h"

namespace zplat::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

enum class Op {
    Set,      // SetTimer(id, ms)
    Kill,     // KillTimer(id)
    Advance,  // AdvanceTime(ms)
    Jump,     // the clock jumps by ms without pumping; at the top level a pump follows
};

struct Step {
    Op op;
    int window;
    UINT_PTR id;
    long long ms;
};

// Inside the handler of the nth firing of (window, firing), do step.
struct Reaction {
    int window;
    UINT_PTR firing;
    int nth;
    Step step;
};

struct Fired {
    long long atMs;
    int window;
    UINT_PTR id;
    bool operator==(const Fired&) const = default;
};

void PrintTo(const Fired& f, std::ostream* os) {
    *os << "{at " << f.atMs << " ms, window " << f.window << ", id " << f.id << "}";
}

struct TimerCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<Reaction> reactions;
    std::vector<Fired> expected;
};

void PrintTo(const TimerCase& timerCase, std::ostream* os) {
    *os << timerCase.name;
}

const TimerCase kTimerCases[] = {
    {"FiresEveryPeriod",
     {{Op::Set, 0, 1, 100}, {Op::Advance, 0, 0, 350}},
     {},
     {{100, 0, 1}, {200, 0, 1}, {300, 0, 1}}},
    {"SettingAgainRestartsWithTheNewPeriodFromNow",
     {{Op::Set, 0, 1, 100}, {Op::Advance, 0, 0, 50}, {Op::Set, 0, 1, 30}, {Op::Advance, 0, 0, 100}},
     {},
     {{80, 0, 1}, {110, 0, 1}, {140, 0, 1}}},
    {"KillStopsDelivery",
     {{Op::Set, 0, 1, 100}, {Op::Advance, 0, 0, 250}, {Op::Kill, 0, 1, 0}, {Op::Advance, 0, 0, 500}},
     {},
     {{100, 0, 1}, {200, 0, 1}}},
    {"EqualDeadlinesFireInTheOrderTheyWereSet",
     {{Op::Set, 0, 2, 100}, {Op::Set, 1, 3, 100}, {Op::Set, 0, 1, 100}, {Op::Advance, 0, 0, 100}},
     {},
     {{100, 0, 2}, {100, 1, 3}, {100, 0, 1}}},
    {"SettingAgainCountsAsSettingLater",
     {{Op::Set, 0, 1, 100}, {Op::Set, 0, 2, 100}, {Op::Set, 0, 1, 100}, {Op::Advance, 0, 0, 100}},
     {},
     {{100, 0, 2}, {100, 0, 1}}},
    {"DifferentDeadlinesFireInDeadlineOrderWithinOneAdvance",
     {{Op::Set, 0, 1, 70}, {Op::Set, 1, 2, 30}, {Op::Advance, 0, 0, 100}},
     {},
     {{30, 1, 2}, {60, 1, 2}, {70, 0, 1}, {90, 1, 2}}},
    {"PeriodsBelowTheMinimumAreRaisedToIt",
     {{Op::Set, 0, 1, 0}, {Op::Set, 0, 2, 1}, {Op::Advance, 0, 0, 25}},
     {},
     {{10, 0, 1}, {10, 0, 2}, {20, 0, 1}, {20, 0, 2}}},
    // A jump over several periods gives one WM_TIMER; the ones missed are skipped, and the next
    // comes at the next point of the timer's grid, never at once.
    {"ALateTimerFiresOnceAndKeepsItsGrid",
     {{Op::Set, 0, 1, 100}, {Op::Jump, 0, 0, 350}, {Op::Advance, 0, 0, 100}},
     {},
     {{350, 0, 1}, {400, 0, 1}}},
    {"AJumpOntoAPointOfTheGridFiresOnce",
     {{Op::Set, 0, 1, 100}, {Op::Jump, 0, 0, 300}, {Op::Advance, 0, 0, 150}},
     {},
     {{300, 0, 1}, {400, 0, 1}}},
    {"AJumpInsideAHandlerSkipsTheMissedTicks",
     {{Op::Set, 0, 1, 100}, {Op::Advance, 0, 0, 500}},
     {{0, 1, 1, {Op::Jump, 0, 0, 230}}},
     {{100, 0, 1}, {330, 0, 1}, {400, 0, 1}, {500, 0, 1}}},
    {"KillingADueTimerOfTheSameWindowInAHandlerDropsIt",
     {{Op::Set, 0, 1, 100}, {Op::Set, 0, 2, 100}, {Op::Advance, 0, 0, 250}},
     {{0, 1, 1, {Op::Kill, 0, 2, 0}}},
     {{100, 0, 1}, {200, 0, 1}}},
    {"KillingADueTimerOfAnotherWindowInAHandlerDropsIt",
     {{Op::Set, 0, 1, 100}, {Op::Set, 1, 2, 100}, {Op::Advance, 0, 0, 250}},
     {{0, 1, 1, {Op::Kill, 1, 2, 0}}},
     {{100, 0, 1}, {200, 0, 1}}},
    {"SettingADueTimerAgainInAHandlerPostponesIt",
     {{Op::Set, 0, 1, 100}, {Op::Set, 0, 2, 100}, {Op::Advance, 0, 0, 250}},
     {{0, 1, 1, {Op::Set, 0, 2, 100}}},
     {{100, 0, 1}, {200, 0, 1}, {200, 0, 2}}},
    {"ATimerKilledInItsOwnHandlerStops",
     {{Op::Set, 0, 1, 100}, {Op::Set, 0, 2, 150}, {Op::Advance, 0, 0, 400}},
     {{0, 1, 1, {Op::Kill, 0, 1, 0}}},
     {{100, 0, 1}, {150, 0, 2}, {300, 0, 2}}},
    {"ATimerSetAgainInItsOwnHandlerTakesTheNewPeriod",
     {{Op::Set, 0, 1, 100}, {Op::Advance, 0, 0, 200}},
     {{0, 1, 1, {Op::Set, 0, 1, 30}}},
     {{100, 0, 1}, {130, 0, 1}, {160, 0, 1}, {190, 0, 1}}},
    // The handler moves the clock past timer 2's deadline: timer 2 fires in the next pass, at the
    // new time, and timer 1 keeps its grid.
    {"ATimerFallingDueDuringADispatchFiresAfterIt",
     {{Op::Set, 0, 1, 100}, {Op::Set, 0, 2, 150}, {Op::Advance, 0, 0, 200}},
     {{0, 1, 1, {Op::Jump, 0, 0, 60}}},
     {{100, 0, 1}, {160, 0, 2}, {200, 0, 1}}},
};

class Timers : public ManualClockTest, public ::testing::WithParamInterface<TimerCase> {
protected:
    Timers() {
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(windows[i].CreateTargetWindow());
            windows[i].onMessage = [this, i](UINT message, WPARAM id) -> LRESULT {
                if (message != WM_TIMER) return 0;
                fired.push_back({NowMs(), i, id});
                const int nth = ++firings[{i, id}];
                for (const Reaction& r : GetParam().reactions)
                    if (r.window == i && r.firing == id && r.nth == nth) Do(r.step, /*inHandler=*/true);
                return 0;
            };
        }
    }

    void Do(const Step& step, bool inHandler) {
        CWnd& wnd = windows[step.window];
        switch (step.op) {
            case Op::Set:
                EXPECT_EQ(wnd.SetTimer(step.id, static_cast<UINT>(step.ms)), step.id);
                break;
            case Op::Kill:
                EXPECT_TRUE(wnd.KillTimer(step.id));
                break;
            case Op::Advance:
                AdvanceTime(Duration(step.ms));
                break;
            case Op::Jump:
                clock.Advance(Duration(step.ms));
                if (!inHandler) PumpMessages();
                break;
        }
    }

    std::array<LoggingWnd, 2> windows{LoggingWnd(0), LoggingWnd(1)};
    std::vector<Fired> fired;
    std::map<std::pair<int, UINT_PTR>, int> firings;
};

TEST_P(Timers, FireAsScheduled) {
    for (const Step& step : GetParam().steps) Do(step, /*inHandler=*/false);
    EXPECT_THAT(fired, ElementsAreArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, Timers, ::testing::ValuesIn(kTimerCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Cadence: a periodic timer keeps the grid it was set on, however late each of its ticks is
// handled. The loop runs a 50 ms timer for its first tick and a minute after it; each tick is
// handled late by the amounts of the table, in turn, either because the loop got to it late or
// because its handler ran long. Every tick must be the one of its grid point: none before that
// point, exactly one from it on.
enum class Late { Dispatch, Handler };

struct CadenceCase {
    const char* name;
    Late late;
    std::vector<ClockDuration> lateness;  // each below the period
};

void PrintTo(const CadenceCase& cadenceCase, std::ostream* os) {
    *os << cadenceCase.name;
}

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

const CadenceCase kCadenceCases[] = {
    {"DispatchedLateBelowAMillisecond",
     Late::Dispatch,
     {microseconds(300), microseconds(999), nanoseconds(1), microseconds(500)}},
    {"DispatchedLateByMilliseconds", Late::Dispatch, {milliseconds(1), milliseconds(7), milliseconds(49)}},
    {"DispatchedLateByMixedAmounts",
     Late::Dispatch,
     {nanoseconds(0), milliseconds(12) + microseconds(250), milliseconds(49) + microseconds(999),
      milliseconds(3) + nanoseconds(1)}},
    {"HandlerRunningLong",
     Late::Handler,
     {microseconds(300), milliseconds(7), milliseconds(49) + microseconds(999),
      milliseconds(12) + microseconds(250)}},
};

class TimerCadence : public ManualClockTest, public ::testing::WithParamInterface<CadenceCase> {};

TEST_P(TimerCadence, TicksStayOnTheGridOfTheirPeriod) {
    constexpr Duration kPeriod(50);
    constexpr int kTicks = 1201;  // the first and a minute after it
    const std::vector<ClockDuration>& lateness = GetParam().lateness;
    LoggingWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    std::vector<TimePoint> ticks;
    wnd.onMessage = [&](UINT message, WPARAM) -> LRESULT {
        if (message != WM_TIMER) return 0;
        ticks.push_back(clock.Now());
        if (GetParam().late == Late::Handler) clock.Advance(lateness[ticks.size() % lateness.size()]);
        return 0;
    };
    wnd.SetTimer(1, static_cast<UINT>(kPeriod.count()));

    std::vector<TimePoint> expected;
    int early = 0;  // ticks before their grid point
    for (int k = 1; k <= kTicks; ++k) {
        const TimePoint gridPoint = TimePoint{} + k * kPeriod;
        const ClockDuration late =
            GetParam().late == Late::Dispatch ? lateness[k % lateness.size()] : nanoseconds(0);
        clock.AdvanceTo(gridPoint - nanoseconds(1));
        if (PumpMessages()) ++early;
        clock.AdvanceTo(gridPoint + late);
        PumpMessages();
        expected.push_back(gridPoint + late);
    }
    EXPECT_EQ(early, 0);
    ASSERT_EQ(ticks.size(), expected.size());
    int offGrid = 0;
    for (std::size_t i = 0; i < ticks.size(); ++i)
        if (ticks[i] != expected[i]) ++offGrid;
    EXPECT_EQ(offGrid, 0);
    // Twenty a second: in the minute after the first tick come exactly 1 200 more.
    const auto inTheMinute = std::count_if(ticks.begin(), ticks.end(), [&](TimePoint t) {
        return t > ticks.front() && t <= ticks.front() + std::chrono::seconds(60);
    });
    EXPECT_EQ(inTheMinute, 1200);
}

INSTANTIATE_TEST_SUITE_P(Lateness, TimerCadence, ::testing::ValuesIn(kCadenceCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

class TimerCalls : public ManualClockTest {};

void RecordingTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
struct ProcCall {
    HWND hwnd;
    UINT message;
    UINT_PTR id;
    DWORD time;
    bool operator==(const ProcCall&) const = default;
};
std::vector<ProcCall> g_procCalls;
void RecordingTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time) {
    g_procCalls.push_back({hwnd, message, id, time});
}

TEST_F(TimerCalls, ATimerWithAProcedureCallsItInsteadOfTheWindow) {
    g_procCalls.clear();
    LoggingWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    EXPECT_EQ(wnd.SetTimer(4, 40, &RecordingTimerProc), 4u);
    AdvanceTime(Duration(90));
    EXPECT_THAT(g_procCalls,
                ElementsAre(ProcCall{wnd.m_hWnd, WM_TIMER, 4, 40}, ProcCall{wnd.m_hWnd, WM_TIMER, 4, 80}));
    EXPECT_THAT(wnd.Log(), IsEmpty());
}

TEST_F(TimerCalls, TimerZeroIsAValidIdAndSettingItGivesNonZero) {
    LoggingWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    EXPECT_NE(wnd.SetTimer(0, 20), 0u);
    AdvanceTime(Duration(20));
    EXPECT_THAT(wnd.TimesOf(0), ElementsAre(20));
    EXPECT_TRUE(wnd.KillTimer(0));
    EXPECT_FALSE(wnd.KillTimer(0));  // there is none any more
}

}  // namespace
}  // namespace zplat::test
