// The process's clock: which one is current, and how a manual clock moves.
#include <gtest/gtest.h>

#include "platform/loop/Clock.h"

namespace zplat {
namespace {

// The inner scope must bring back outer rather than the system clock, so a scope has to remember
// the clock it replaced.
TEST(Clocks, ScopedClocksRestoreTheClockBeforeThem) {
    ManualClock outer, inner;
    Clock* before = &CurrentClock();
    {
        ScopedClock outerScope(outer);
        EXPECT_EQ(&CurrentClock(), &outer);
        {
            ScopedClock innerScope(inner);
            EXPECT_EQ(&CurrentClock(), &inner);
        }
        EXPECT_EQ(&CurrentClock(), &outer);
    }
    EXPECT_EQ(&CurrentClock(), before);
    // This also needs the test to start on a clock that isn't manual; one left set by an earlier
    // test would fail here.
    EXPECT_FALSE(CurrentClock().IsManual());
}

TEST(Clocks, SettingNoClockRestoresTheSystemClock) {
    ManualClock manual;
    // No scope undoes this call, and manual is a local: the reset below must come before it is
    // destroyed.
    SetClock(&manual);
    EXPECT_TRUE(CurrentClock().IsManual());
    SetClock(nullptr);
    EXPECT_FALSE(CurrentClock().IsManual());
}

TEST(Clocks, AManualClockMovesOnlyWhenTold) {
    ManualClock clock(TimePoint(Duration(1000)));
    EXPECT_EQ(clock.Now(), TimePoint(Duration(1000)));
    clock.Advance(Duration(250));
    EXPECT_EQ(clock.Now(), TimePoint(Duration(1250)));
    // 1100 lies before the 1250 reached above, so the call leaves the time alone.
    clock.AdvanceTo(TimePoint(Duration(1100)));  // never backwards
    EXPECT_EQ(clock.Now(), TimePoint(Duration(1250)));
    clock.AdvanceTo(TimePoint(Duration(2000)));
    EXPECT_EQ(clock.Now(), TimePoint(Duration(2000)));
    clock.Set(TimePoint(Duration(5)));  // Set goes anywhere
    EXPECT_EQ(clock.Now(), TimePoint(Duration(5)));
}

TEST(Clocks, AManualClockKeepsTimeBelowAMillisecond) {
    using std::chrono::microseconds;
    using std::chrono::nanoseconds;
    ManualClock clock;
    // Four steps of 250 µs make exactly 1 ms; a clock that cut each step to whole milliseconds
    // would still stand at 0.
    for (int i = 0; i < 4; ++i) clock.Advance(microseconds(250));
    EXPECT_EQ(clock.Now(), TimePoint(Duration(1)));
    clock.Advance(nanoseconds(1));
    EXPECT_GT(clock.Now(), TimePoint(Duration(1)));
    EXPECT_EQ(clock.Now() - TimePoint(Duration(1)), nanoseconds(1));
    // The clock stands at 1.000001 ms, so 1.5 ms is ahead and AdvanceTo takes it.
    clock.AdvanceTo(TimePoint(microseconds(1500)));
    EXPECT_EQ(clock.Now(), TimePoint(microseconds(1500)));
}

}  // namespace
}  // namespace zplat
