// The headless mode: no terminal. The host runs its loop for the seconds asked (on the system
// clock, or on a manual clock that the loop moves on to its next timer whenever it is idle),
// every message box is answered Retry, and the report goes to standard output.
#pragma once

#include <iosfwd>

#include "host/ZARN_DemoOptions.h"

// The exit status: 0 after a run (however it ended), 1 when the host could not start (the
// reason on err).
int ZARN_DemoRunHeadless(const ZARN_DemoOptions& options, std::ostream& out, std::ostream& err);
