// The headless mode: no terminal. The host runs its loop for the seconds asked (on the system
// clock, or on a manual clock that the loop moves on to its next timer whenever it is idle),
// every message box is answered Retry, and the report goes to standard output.
#pragma once

#include <iosfwd>

#include "host/CZARN_DemoSignals.h"
#include "host/ZARN_DemoOptions.h"

// With pSignals (begun), a signal that ends the process ends the run early, and the report is
// written as it stands then. The exit status: 0 after a run that ended on time or was closed by
// the control, 128 + the signal's number after one that a signal ended, 1 when the host could not
// start (the reason on err).
int ZARN_DemoRunHeadless(const ZARN_DemoOptions& options, std::ostream& out, std::ostream& err,
                         CZARN_DemoSignals* pSignals = nullptr);
