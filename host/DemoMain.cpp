// zarn-demo: a host application that drives the data manager control through its binary
// interface against a processor simulated in the same process (docs/demo.md).
//   zarn-demo --headless [--seconds N] [--simulated-time] [options]
#include <iostream>

#include "host/ZARN_DemoHeadless.h"
#include "host/ZARN_DemoOptions.h"

int main(int argc, char** argv) {
    ZARN_DemoOptions options;
    if (const std::optional<int> nExit = ZARN_DemoParseOptions(argc, argv, options, std::cout, std::cerr))
        return *nExit;
    if (!options.bHeadless) {
        std::cerr << "zarn-demo: this build has no terminal front end; run it with --headless\n";
        return 2;
    }
    const int nStatus = ZARN_DemoRunHeadless(options, std::cout, std::cerr);
    std::cout.flush();
    return std::cout ? nStatus : 1;
}
