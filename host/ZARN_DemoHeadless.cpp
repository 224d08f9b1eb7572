/*
 * Runs the host without a front end and turns the outcome into a report and an exit status. Clock,
 * presenter and host are set up in that order, then the fault is scheduled, signals are watched
 * and the loop runs for the time asked. The facts gathered on the way are completed after the loop
 * ends and passed to the report while the host still exists.
 */
#include "host/ZARN_DemoHeadless.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <ostream>

#include "host/CZARN_DemoHost.h"
#include "host/CZARN_DemoRetryPresenter.h"
#include "host/ZARN_DemoFaultSchedule.h"
#include "host/ZARN_DemoReport.h"

namespace {

constexpr int kCannotStart = 1;
constexpr int kSignalBase = 128;

// User and system time of the whole process added up, or -1 when the system gives no figures.
long ProcessCpuMs() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return -1;
    const auto ms = [](const timeval& t) { return static_cast<long>(t.tv_sec) * 1000 + t.tv_usec / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The cap is applied before the conversion, since a double too large for UINT has no defined
// result. 2.5 seconds gives 2500.
UINT Milliseconds(double dSeconds) {
    return static_cast<UINT>(
        std::llround(std::min(dSeconds * 1000.0, static_cast<double>(USER_TIMER_MAXIMUM))));
}

}  // namespace

int ZARN_DemoRunHeadless(const ZARN_DemoOptions& options, std::ostream& out, std::ostream& err,
                         CZARN_DemoSignals* pSignals) {
    const auto wallStart = std::chrono::steady_clock::now();
    const long nCpuStart = ProcessCpuMs();
    // The clock is current before the host starts, and until its report is written and it is gone.
    zplat::ManualClock manualClock;
    std::unique_ptr<zplat::ScopedClock> pClockScope;
    // Held by pointer because the manual clock becomes current only when simulated time is asked
    // for.
    if (options.bSimulatedTime) pClockScope = std::make_unique<zplat::ScopedClock>(manualClock);
    CZARN_DemoRetryPresenter presenter;

    CZARN_DemoHost host(options);
    std::string strError;
    if (!host.Start(strError)) {
        err << "zarn-demo: " << strError << '\n';
        return kCannotStart;
    }
    ZARN_DemoScheduleFault(host);
    ZARN_DemoRunFacts facts;
    // A signal ends the run as the control's close does: through the main frame's WM_CLOSE.
    if (pSignals != nullptr && !pSignals->Watch([&facts, &host](int nSignal) {
            // The first ending signal decides the exit status; later ones do not post a second
            // close.
            if (facts.nSignal != 0 || !CZARN_DemoSignals::IsEnding(nSignal)) return;
            facts.nSignal = nSignal;
            host.MainWindow().PostMessage(WM_CLOSE);
        })) {
        err << "zarn-demo: cannot watch the signal pipe in the loop\n";
        return kCannotStart;
    }
    facts.eEnd = host.RunFor(zplat::Duration(Milliseconds(options.dSeconds)));
    // The handler refers to facts and host, both locals of this function, so it is removed before
    // they go.
    if (pSignals != nullptr) pSignals->Unwatch();
    facts.nQuestions = presenter.Asked();
    facts.nCpuMs = ProcessCpuMs() - nCpuStart;
    // Taken from the steady clock, so it shows real elapsed time even when the loop ran on
    // simulated time.
    facts.nWallMs = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wallStart)
            .count());
    ZARN_DemoWriteReport(out, host, facts);
    // Signal 2 gives 130 and signal 15 gives 143, the usual shell convention.
    return facts.nSignal != 0 ? kSignalBase + facts.nSignal : 0;
}
