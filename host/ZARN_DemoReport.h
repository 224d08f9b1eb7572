// The headless mode's report: what a run did, one fact per line in a stable "key=value" form
// for scripts and tests (docs/demo.md lists every line).
#pragma once

#include <iosfwd>

#include "host/CZARN_DemoHost.h"

struct ZARN_DemoRunFacts {
    EZARN_DemoEnd eEnd = EZARN_DemoEnd::Time;
    int nSignal = 0;      // the signal that ended the run, or 0
    long nQuestions = 0;  // message boxes the presenter answered
    long nCpuMs = 0;      // the process's processor time during the run
    long nWallMs = 0;     // the machine's time during the run
};

// Written while the run's clock is still current: the times since the last good reads are
// taken from it.
void ZARN_DemoWriteReport(std::ostream& out, CZARN_DemoHost& host, const ZARN_DemoRunFacts& facts);
