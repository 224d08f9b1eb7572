/*
 * Runs the host once without a terminal and reports on it. Clock, presenter and host are created
 * in that order and destroyed in reverse, so the host has the other two for its whole life. The
 * run's facts are taken between the end of the loop and the report.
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

// User and system time together, each cut to whole milliseconds; -1 when the system gives no
// figures.
long ProcessCpuMs() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return -1;
    const auto ms = [](const timeval& t) { return static_cast<long>(t.tv_sec) * 1000 + t.tv_usec / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

UINT Milliseconds(double dSeconds) {
    return static_cast<UINT>(
        std::llround(std::min(dSeconds * 1000.0, static_cast<double>(USER_TIMER_MAXIMUM))));
}

}  // namespace

int ZARN_DemoRunHeadless(const ZARN_DemoOptions& options, std::ostream& out, std::ostream& err) {
    const auto wallStart = std::chrono::steady_clock::now();
    const long nCpuStart = ProcessCpuMs();
    // The clock is current before the host starts, and until its report is written and it is gone.
    zplat::ManualClock manualClock;
    // Stays empty without simulated time, which leaves the current clock in place.
    std::unique_ptr<zplat::ScopedClock> pClockScope;
    if (options.bSimulatedTime) pClockScope = std::make_unique<zplat::ScopedClock>(manualClock);
    // Installed before Start, so a message box shown while starting is answered too.
    CZARN_DemoRetryPresenter presenter;

    CZARN_DemoHost host(options);
    std::string strError;
    if (!host.Start(strError)) {
        err << "zarn-demo: " << strError << '\n';
        return kCannotStart;
    }
    ZARN_DemoScheduleFault(host);
    ZARN_DemoRunFacts facts;
    facts.eEnd = host.RunFor(zplat::Duration(Milliseconds(options.dSeconds)));
    facts.nQuestions = presenter.Asked();
    // Both times are taken before the report is written, so they cover the start and the run but
    // not the output.
    facts.nCpuMs = ProcessCpuMs() - nCpuStart;
    facts.nWallMs = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wallStart)
            .count());
    ZARN_DemoWriteReport(out, host, facts);
    return 0;
}
