// How the simulated link blocks for a slow answer, on either clock: the system clock really
// sleeps the calling thread; a manual clock is moved on by the same time instead.
#pragma once

#include "platform/loop/Clock.h"

// Blocks the caller for d as the loop's current clock counts time. On a ManualClock the clock
// is advanced by d (the loop then finds its timers late, as after a real block); on any other
// manual clock nothing happens, since it cannot be moved from here.
void ZARN_DemoBlockFor(zplat::ClockDuration d);
