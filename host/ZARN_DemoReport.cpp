/*
 * Writes a run's outcome from the host's options, registration, memory map, statistics and linked
 * controls, together with the facts the caller measured. The clock is read once at the start, and
 * that moment serves the elapsed time, the groups' read rates and the times since their last good
 * reads, so the figures agree with one another. The failure counts are added up while the group
 * lines are written and come out afterwards as the errors line.
 */
#include "host/ZARN_DemoReport.h"

#include <chrono>
#include <cstring>
#include <ostream>
#include <string>

#include "host/ZARN_DemoNumberText.h"

namespace {

// The values 3, 0 and 12 give "3,0,12". An empty list gives "none", so the field after the equals
// sign is not left blank.
std::string Values(const std::vector<LONG>& values) {
    std::string strValues;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) strValues += ',';
        strValues += std::to_string(values[i]);
    }
    return strValues.empty() ? "none" : strValues;
}

// Both divisions are guarded: a group without reads has an average of 0, and a run of no length a
// rate of 0. For example, 147 reads in 10 seconds give reads-per-second=14.70.
void WriteGroup(std::ostream& out, const ZARN_DemoGroupStatistics& group, zplat::TimePoint now,
                double dSeconds) {
    const double dAverage =
        group.nReads > 0 ? ZARN_DemoMilliseconds(group.totalTime) / static_cast<double>(group.nReads) : 0.0;
    out << "group name=" << (group.strName.empty() ? "(none)" : group.strName) << " reads=" << group.nReads
        << " good=" << group.nGood << " not-responding=" << group.nNotResponding
        << " no-block=" << group.nNoBlock << " short-block=" << group.nShortBlock << " reads-per-second="
        << ZARN_DemoFixed(dSeconds > 0 ? static_cast<double>(group.nReads) / dSeconds : 0.0, 2)
        << " last-ms=" << ZARN_DemoFixed(ZARN_DemoMilliseconds(group.lastTime), 3)
        << " average-ms=" << ZARN_DemoFixed(dAverage, 3)
        << " max-ms=" << ZARN_DemoFixed(ZARN_DemoMilliseconds(group.maxTime), 3) << " since-good-ms="
        << (group.lastGood
                ? std::to_string(std::chrono::duration_cast<zplat::Duration>(now - *group.lastGood).count())
                : std::string("none"))
        << '\n';
}

// A signal takes precedence over eEnd, which is looked at only when nSignal is 0.
std::string End(const ZARN_DemoRunFacts& facts) {
    if (facts.nSignal != 0) {
        const char* pszName = sigabbrev_np(facts.nSignal);
        // The abbreviation comes without its "SIG" prefix, as in "INT"; a number without a name is
        // written in digits. The temporary string behind c_str() lives until the whole return
        // expression is done, so the pointer is still valid when it is appended.
        return std::string("signal signal=") +
               (pszName != nullptr ? pszName : std::to_string(facts.nSignal).c_str());
    }
    return facts.eEnd == EZARN_DemoEnd::Time ? "time" : "closed";
}

}  // namespace

void ZARN_DemoWriteReport(std::ostream& out, CZARN_DemoHost& host, const ZARN_DemoRunFacts& facts) {
    const ZARN_DemoOptions& options = host.Options();
    const zplat::TimePoint now = zplat::CurrentClock().Now();
    const double dElapsedMs = ZARN_DemoMilliseconds(now - host.StartTime());
    // The rates use the time that really passed on the run's clock, not the length asked for in
    // options.dSeconds.
    const double dSeconds = dElapsedMs / 1000.0;

    out << "run seconds=" << ZARN_DemoFixed(options.dSeconds, 3)
        << " elapsed-ms=" << ZARN_DemoFixed(dElapsedMs, 0)
        << " clock=" << (options.bSimulatedTime ? "simulated" : "system") << " end=" << End(facts) << '\n';
    out << "module path=" << host.Registration().strModulePath
        << " registration=" << ZARN_DemoRegistrationName(host.Registration().eOutcome) << '\n';
    out << "description path=" << options.strDescription << " groups=" << host.MemoryMap().Groups().size()
        << " variables=" << host.MemoryMap().Variables().size() << '\n';

    const CZARN_DemoReadStatistics& statistics = host.Statistics();
    long nNotResponding = 0, nNoBlock = 0, nShortBlock = 0;
    for (const ZARN_DemoGroupStatistics& group : statistics.Groups()) {
        WriteGroup(out, group, now, dSeconds);
        nNotResponding += group.nNotResponding;
        nNoBlock += group.nNoBlock;
        nShortBlock += group.nShortBlock;
    }
    // The polling line is left out when the statistics have no such group, so a reader of the
    // report cannot count on it.
    if (const ZARN_DemoGroupStatistics* pPolled = statistics.Find("VUMeters")) {
        const std::optional<zplat::ClockDuration> period = pPolled->AchievedPeriod();
        out << "polling group=VUMeters target-ms=" << CZARN_DemoReadStatistics::kTargetPeriod.count()
            << " period-ms="
            << (period ? ZARN_DemoFixed(ZARN_DemoMilliseconds(*period), 1) : std::string("none"))
            << " late-ticks=" << pPolled->nLateIntervals
            << " late-above-ms=" << CZARN_DemoReadStatistics::kLateAbove.count() << '\n';
    }
    out << "errors not-responding=" << nNotResponding << " no-block=" << nNoBlock
        << " short-block=" << nShortBlock << '\n';
    out << "writes count=" << statistics.Writes() << " lost=" << statistics.LostWrites() << '\n';
    out << "fault now=" << ZARN_DemoFaultName(host.Processor().Fault()) << " slow-ms=" << options.nSlowMs
        << '\n';
    out << "questions asked=" << facts.nQuestions << '\n';
    out << "descriptions count=" << host.DisplayManager().Descriptions().size() << '\n';
    for (const CZARN_DemoLinkedControl& linked : host.LinkedControls()) {
        out << "linked group=" << linked.Group() << " variable=" << linked.Variable()
            << " shown=" << linked.Shows() << " changes=" << linked.Changes()
            << " values=" << Values(linked.Values()) << '\n';
    }
    out << "process cpu-ms=" << facts.nCpuMs << " wall-ms=" << facts.nWallMs << '\n';
}
