// The terminal front end's run: the host started with the terminal's presenters, then the screen
// until the user leaves (the quit key, Ctrl-C, the Cancel of the processor question), then a
// line on standard output of how it ended.
#pragma once

#include <iosfwd>

#include "host/CZARN_DemoSignals.h"
#include "host/ZARN_DemoOptions.h"

// The signals have begun (before the screen starts). The exit status: 0 after the quit key or a
// close by the control; 128 + the signal's number after a signal that ends the process
// (CZARN_DemoSignals::kEnding; a terminal that went away counts as SIGHUP); 1 when the host or the
// screen could not start (the reason on err); 2 without a terminal on standard input and output,
// or with --simulated-time, which only the headless mode has.
int ZARN_DemoRunTerminal(const ZARN_DemoOptions& options, std::ostream& out, std::ostream& err,
                         CZARN_DemoSignals& signals);
