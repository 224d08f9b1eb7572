// The end of a front end's run in a few words, for its last line on standard output.
#pragma once

#include <string>

class CZARN_DemoHost;

// "after 12.3 s; VUMeters 230 reads, 0 failed": the time since the host started, on the loop's
// clock, and the polled group's reads.
std::string ZARN_DemoRunSummary(const CZARN_DemoHost& host);
