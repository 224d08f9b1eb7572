// zarn-demo: a host application that drives the data manager control through its binary
// interface against a processor simulated in the same process (docs/demo.md).
//   zarn-demo [--debug] [options]                              full screen in the terminal
//   zarn-demo --headless [--seconds N] [--simulated-time] [options]
#include <cstdio>
#include <iostream>
#include <new>
#include <sstream>

#include "host/CZARN_DemoSignals.h"
#include "host/ZARN_DemoHeadless.h"
#include "host/ZARN_DemoOptions.h"
#include "host/ZARN_DemoStandardStreams.h"
#include "host/terminal/ZARN_TerminalRun.h"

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
        // Before the host starts: a signal during its start ends the run as soon as it runs.
        CZARN_DemoSignals signals;
        std::string strError;
        if (!signals.Begin(strError)) {
            std::cerr << "zarn-demo: " << strError << '\n';
            return 1;
        }
        const int nStatus = options.bHeadless ? ZARN_DemoRunHeadless(options, out, std::cerr, &signals)
                                              : ZARN_DemoRunTerminal(options, out, std::cerr, signals);
        return ZARN_DemoWriteStandardOutput(out.view(), nStatus, &signals, std::cerr);
    } catch (const std::bad_alloc&) {
        std::fputs("zarn-demo: out of memory\n", stderr);
        return 1;
    }
}
