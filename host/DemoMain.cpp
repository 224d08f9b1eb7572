// zarn-demo: a host application that drives the data manager control through its binary
// interface against a processor simulated in the same process (docs/demo.md).
//   zarn-demo [--debug] [options]              its window where a display opens, else the terminal
//   zarn-demo --gui | --terminal [--debug] [options]          the window, or the terminal
//   zarn-demo --headless [--seconds N] [--simulated-time] [options]
#include <cstdio>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>

#include "host/CZARN_DemoSignals.h"
#include "host/ZARN_DemoHeadless.h"
#include "host/ZARN_DemoOptions.h"
#include "host/ZARN_DemoStandardStreams.h"
#include "host/terminal/ZARN_TerminalRun.h"
#ifdef ZARN_DEMO_HAVE_GUI
#include "host/gui/ZARN_GuiRun.h"
#endif

namespace {

enum class EFrontEnd { Headless, Terminal, Gui };

// --headless, --terminal and --gui exclude one another; without one, the window where an X
// display can be opened, else the terminal. Nothing, and the reason on err, for --gui in a build
// without the window front end.
std::optional<EFrontEnd> FrontEndOf(const ZARN_DemoOptions& options, std::ostream& err) {
    if (options.bHeadless) return EFrontEnd::Headless;
    if (options.bTerminal) return EFrontEnd::Terminal;
#ifdef ZARN_DEMO_HAVE_GUI
    static_cast<void>(err);
    if (options.bGui || ZARN_DemoGuiDisplayAvailable()) return EFrontEnd::Gui;
#else
    if (options.bGui) {
        err << "zarn-demo: --gui: this zarn-demo was built without FLTK, so it has no window; use --terminal "
               "or --headless\n";
        return std::nullopt;
    }
#endif
    return EFrontEnd::Terminal;
}

int RunFrontEnd(EFrontEnd eFrontEnd, const ZARN_DemoOptions& options, std::ostream& out,
                CZARN_DemoSignals& signals) {
    switch (eFrontEnd) {
        case EFrontEnd::Headless:
            return ZARN_DemoRunHeadless(options, out, std::cerr, &signals);
        case EFrontEnd::Gui:
#ifdef ZARN_DEMO_HAVE_GUI
            return ZARN_DemoRunGui(options, out, std::cerr, signals);
#endif
        case EFrontEnd::Terminal:
            break;
    }
    return ZARN_DemoRunTerminal(options, out, std::cerr, signals);
}

}  // namespace

int main(int argc, char** argv) {
    ZARN_DemoKeepStandardStreams();
    // Memory that runs out in the host's own part (its options, the simulated processor's memory,
    // the report) ends the run with a message and status 1; the control keeps its own failures
    // to itself or answers them as the automation exception.
    try {
        // What goes to standard output (the help, the report, the terminal's last line) is
        // written at the end, so that a failed write is said.
        std::ostringstream out;
        ZARN_DemoOptions options;
        if (const std::optional<int> nExit = ZARN_DemoParseOptions(argc, argv, options, out, std::cerr))
            return ZARN_DemoWriteStandardOutput(out.view(), *nExit, nullptr, std::cerr);
        const std::optional<EFrontEnd> eFrontEnd = FrontEndOf(options, std::cerr);
        if (!eFrontEnd) return 2;
        // Before the host starts: a signal during its start ends the run as soon as it runs.
        CZARN_DemoSignals signals;
        std::string strError;
        if (!signals.Begin(strError)) {
            std::cerr << "zarn-demo: " << strError << '\n';
            return 1;
        }
        const int nStatus = RunFrontEnd(*eFrontEnd, options, out, signals);
        return ZARN_DemoWriteStandardOutput(out.view(), nStatus, &signals, std::cerr);
    } catch (const std::bad_alloc&) {
        std::fputs("zarn-demo: out of memory\n", stderr);
        return 1;
    }
}
