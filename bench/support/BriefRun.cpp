#include "bench/support/BriefRun.h"

#include <cstdlib>
#include <cstring>

namespace zarn::bench {

bool IsBriefRun() {
    // Read afresh each time: benchmarks register before main, in no fixed order.
    const char* pszValue = std::getenv("ZARN_BENCH_BRIEF");
    return pszValue != nullptr && *pszValue != '\0' && std::strcmp(pszValue, "0") != 0;
}

int RepetitionsToRun(int nFull) {
    return IsBriefRun() ? 1 : nFull;
}

int IterationsToRun(int nFull) {
    return IsBriefRun() ? 1 : nFull;
}

double MinSecondsToRun(double dFull) {
    return IsBriefRun() ? kBriefMinSeconds : dFull;
}

}  // namespace zarn::bench
