// The loop's manual clock for CHost.c, which as a C program cannot make one: the test moves no
// clock itself, a loop with nothing to do moves it on to its next timer or its end.
#include "platform/core/WinTypes.h"
#include "platform/loop/Clock.h"

extern "C" void ZarnTestUseManualClock(BOOL bManual) {
    static zplat::ManualClock clock;
    zplat::SetClock(bManual ? &clock : nullptr);
}
