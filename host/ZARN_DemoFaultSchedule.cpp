/*
 * Turns the fault options into main-window timers; the timer that ends the fault is set at the
 * moment the fault begins.
 */
#include "host/ZARN_DemoFaultSchedule.h"

#include <algorithm>
#include <cmath>

#include "host/CZARN_DemoHost.h"

namespace {

UINT Milliseconds(double dSeconds) {
    // The cap comes before the conversion, so a huge number of seconds cannot overflow UINT.
    return static_cast<UINT>(
        std::llround(std::min(dSeconds * 1000.0, static_cast<double>(USER_TIMER_MAXIMUM))));
}

}  // namespace

void ZARN_DemoScheduleFault(CZARN_DemoHost& host) {
    const ZARN_DemoOptions& options = host.Options();
    if (options.eFault == EZARN_DemoFault::None) return;
    CZARN_DemoProcessor& processor = host.Processor();
    // The options are copied because the timers fire after this function has returned; host and
    // processor are held by reference and must outlive them. After 2 s and for 3 s means on from 2
    // to 5.
    const auto switchOff = [&host, &processor, options] {
        if (options.dFaultFor > 0)
            host.MainWindow().After(Milliseconds(options.dFaultFor),
                                    [&processor] { processor.SetFault(EZARN_DemoFault::None); });
    };
    if (options.dFaultAfter <= 0) {
        processor.SetFault(options.eFault);
        switchOff();
        return;
    }
    host.MainWindow().After(Milliseconds(options.dFaultAfter), [&processor, options, switchOff] {
        processor.SetFault(options.eFault);
        switchOff();
    });
}
