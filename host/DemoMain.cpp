// zarn-demo: a host application that drives the data manager control through its binary
// interface against a processor simulated in the same process (docs/demo.md).
//   zarn-demo [--debug] [options]                              full screen in the terminal
//   zarn-demo --headless [--seconds N] [--simulated-time] [options]
#include <cstdio>
#include <iostream>
#include <new>

#include "host/ZARN_DemoHeadless.h"
#include "host/ZARN_DemoOptions.h"
#include "host/terminal/ZARN_TerminalRun.h"

int main(int argc, char** argv) {
    // Memory that runs out in the host's own part (its options, the simulated processor's memory,
    // the report) ends the run with a message and status 1; the control keeps its own failures
    // to itself or answers them as the automation exception.
    try {
        ZARN_DemoOptions options;
        if (const std::optional<int> nExit = ZARN_DemoParseOptions(argc, argv, options, std::cout, std::cerr))
            return *nExit;
        const int nStatus = options.bHeadless ? ZARN_DemoRunHeadless(options, std::cout, std::cerr)
                                              : ZARN_DemoRunTerminal(options, std::cout, std::cerr);
        std::cout.flush();
        return std::cout ? nStatus : 1;
    } catch (const std::bad_alloc&) {
        std::fputs("zarn-demo: out of memory\n", stderr);
        return 1;
    }
}
