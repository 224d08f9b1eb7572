/*
 * Builds the closing text from the loop's clock and the polled group's counts; the part about
 * reads is left out when the statistics hold no "VUMeters" group.
 */
#include "host/ZARN_DemoRunSummary.h"

#include <chrono>
#include <cstdio>

#include "host/CZARN_DemoHost.h"

std::string ZARN_DemoRunSummary(const CZARN_DemoHost& host) {
    const double dSeconds =
        std::chrono::duration<double>(zplat::CurrentClock().Now() - host.StartTime()).count();
    char sz[64];
    std::snprintf(sz, sizeof(sz), "after %.1f s", dSeconds);
    std::string summary = sz;
    if (const ZARN_DemoGroupStatistics* pMeters = host.Statistics().Find("VUMeters")) {
        summary += "; VUMeters " + std::to_string(pMeters->nReads) + " reads, " +
                   std::to_string(pMeters->Failures()) + " failed";
    }
    return summary;
}
