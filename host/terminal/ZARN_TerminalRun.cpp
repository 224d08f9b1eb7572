/*
 * Takes the terminal mode from its first checks to its exit status. The host is started before the
 * front end takes the screen, and host.Run() lasts until the session is over. The front end lives
 * in a block of its own, so how it ended is copied out before it is destroyed, and the closing
 * line is written after that.
 */
#include "host/terminal/ZARN_TerminalRun.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "host/CZARN_DemoHost.h"
#include "host/ZARN_DemoFaultSchedule.h"
#include "host/ZARN_DemoRunSummary.h"
#include "host/terminal/CZARN_TerminalDialogPresenter.h"
#include "host/terminal/CZARN_TerminalFrontEnd.h"
#include "host/terminal/CZARN_TerminalPresenter.h"
#include "host/terminal/CZARN_TerminalScreen.h"

namespace {

constexpr int kCannotStart = 1;
constexpr int kWrongUse = 2;
// Shells report a process ended by signal n as 128 + n, so SIGTERM, 15, gives 143.
constexpr int kSignalBase = 128;

}  // namespace

int ZARN_DemoRunTerminal(const ZARN_DemoOptions& options, std::ostream& out, std::ostream& err,
                         CZARN_DemoSignals& signals) {
    if (options.bSimulatedTime) {
        err << "zarn-demo: --simulated-time needs --headless: a terminal runs on the system clock\n";
        return kWrongUse;
    }
    // Both checks come before the host is made, so a wrong use starts nothing.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        err << "zarn-demo: the terminal front end needs a terminal on standard input and output; use "
               "--headless\n";
        return kWrongUse;
    }
    // The presenters are there before the host starts (debug mode opens the viewer during the
    // description's load) and after it has gone (its end closes the viewer).
    CZARN_TerminalPresenter boxes;
    CZARN_TerminalDialogPresenter dialogs;
    CZARN_DemoHost host(options);
    std::string strError;
    if (!host.Start(strError)) {
        err << "zarn-demo: " << strError << '\n';
        return kCannotStart;
    }
    ZARN_DemoScheduleFault(host);

    CZARN_TerminalScreen screen;
    EZARN_TerminalEnd eEnd = EZARN_TerminalEnd::Running;
    int nSignal = 0;
    {
        CZARN_TerminalFrontEnd frontEnd(host, screen, boxes, dialogs, signals);
        if (!frontEnd.Begin(strError)) {
            // The screen ends before the reason is written, so that the message does not land on
            // it.
            frontEnd.EndScreen();
            err << "zarn-demo: " << strError << '\n';
            return kCannotStart;
        }
        host.Run();
        frontEnd.EndScreen();
        eEnd = frontEnd.End();
        nSignal = frontEnd.EndSignal();
    }
    // The host outlives the front end's block, so its figures can still be read here.
    const std::string summary = ZARN_DemoRunSummary(host);
    switch (eEnd) {
        case EZARN_TerminalEnd::Quit:
            out << "zarn-demo: you left " << summary << '\n';
            return 0;
        // Still Running after host.Run() has returned means that the front end recorded no end of
        // its own.
        case EZARN_TerminalEnd::Running:
            out << "zarn-demo: the control closed the host (Cancel to its question) " << summary << '\n';
            return 0;
        case EZARN_TerminalEnd::Signal:
        case EZARN_TerminalEnd::TerminalGone:
            // For SIGHUP, 1, this reads "ended by HUP" and the status is 129.
            out << "zarn-demo: ended by " << sigabbrev_np(nSignal) << ' ' << summary << '\n';
            return kSignalBase + nSignal;
    }
    return 0;
}
