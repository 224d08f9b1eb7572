/*
 * Makes the caller lose the given time on whichever clock is current; zero or negative time
 * returns at once.
 */
#include "host/ZARN_DemoBlockingWait.h"

#include <thread>

void ZARN_DemoBlockFor(zplat::ClockDuration d) {
    if (d <= zplat::ClockDuration::zero()) return;
    zplat::Clock& clock = zplat::CurrentClock();
    if (!clock.IsManual()) {
        std::this_thread::sleep_for(d);
        return;
    }
    if (auto* pManual = dynamic_cast<zplat::ManualClock*>(&clock)) pManual->Advance(d);
}
