/*
 * Runs the demo host behind an FLTK window and turns the way the run ended into a line of text and
 * an exit status. Options and display are checked first, then the trace is read, the host started
 * and the front end begun, so each failure returns before the next stage exists. The presenter is
 * declared before the host and the trace before the front end, because locals are destroyed in
 * reverse order and the later ones use the earlier.
 */
#include "host/gui/ZARN_GuiRun.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>

#include "host/CZARN_DemoHost.h"
#include "host/ZARN_DemoFaultSchedule.h"
#include "host/ZARN_DemoRunSummary.h"
#include "host/gui/CZARN_GuiFrontEnd.h"
#include "host/gui/CZARN_GuiTrace.h"
#include "platform/render/fltk/FltkDisplay.h"
#include "platform/render/fltk/FltkPresenter.h"

namespace {

constexpr int kCannotStart = 1;
constexpr int kWrongUse = 2;
constexpr int kSignalBase = 128;

}  // namespace

bool ZARN_DemoGuiDisplayAvailable() {
    return zplat::OpenFltkDisplay();
}

int ZARN_DemoRunGui(const ZARN_DemoOptions& options, std::ostream& out, std::ostream& err,
                    CZARN_DemoSignals& signals) {
    if (options.bSimulatedTime) {
        err << "zarn-demo: --simulated-time needs --headless: the window runs on the system clock\n";
        return kWrongUse;
    }
    // The control's dialogs and boxes become windows while it stands: from before the host starts
    // (debug mode opens the viewer during the description's load) to after it has gone (its end
    // closes the viewer).
    const std::unique_ptr<zplat::FltkPresenter> pPresenter = zplat::FltkPresenter::TryInstall();
    if (!pPresenter) {
        const char* pszDisplay = std::getenv("DISPLAY");
        err << "zarn-demo: the window needs an X display, and "
            << (pszDisplay == nullptr || pszDisplay[0] == '\0'
                    ? std::string("DISPLAY names none")
                    : std::string("the display \"") + pszDisplay + "\" cannot be opened")
            << "; use --terminal or --headless\n";
        return kWrongUse;
    }
    std::string strError;
    const std::unique_ptr<CZARN_GuiTrace> pTrace = CZARN_GuiTrace::FromEnvironment(strError);
    // Failure is told by the text, not by the pointer, so the string must still be empty when the
    // host's start reuses it.
    if (!strError.empty()) {
        err << "zarn-demo: " << strError << '\n';
        return kCannotStart;
    }
    CZARN_DemoHost host(options);
    if (!host.Start(strError)) {
        err << "zarn-demo: " << strError << '\n';
        return kCannotStart;
    }
    ZARN_DemoScheduleFault(host);

    EZARN_GuiEnd eEnd = EZARN_GuiEnd::Running;
    int nSignal = 0;
    {
        // The inner block destroys the front end while the host still stands. Its end and signal
        // are copied out first, since the summary and the exit status are made after it has gone.
        CZARN_GuiFrontEnd frontEnd(host, signals, pTrace.get());
        frontEnd.SetBoxOpen([&presenter = *pPresenter] { return presenter.OpenBoxes() > 0; });
        if (!frontEnd.Begin(strError)) {
            err << "zarn-demo: " << strError << '\n';
            return kCannotStart;
        }
        host.Run();
        eEnd = frontEnd.End();
        nSignal = frontEnd.EndSignal();
    }
    const std::string summary = ZARN_DemoRunSummary(host);
    switch (eEnd) {
        case EZARN_GuiEnd::Quit:
            out << "zarn-demo: you left " << summary << '\n';
            return 0;
        case EZARN_GuiEnd::WindowClosed:
            out << "zarn-demo: you closed the window " << summary << '\n';
            return 0;
        case EZARN_GuiEnd::Running:
            out << "zarn-demo: the control closed the host (Cancel to its question) " << summary << '\n';
            return 0;
        case EZARN_GuiEnd::Signal:
            out << "zarn-demo: ended by " << sigabbrev_np(nSignal) << ' ' << summary << '\n';
            // The shell's convention for a process ended by a signal: SIGINT, number 2, gives 130
            // and SIGTERM, number 15, gives 143.
            return kSignalBase + nSignal;
    }
    return 0;
}
