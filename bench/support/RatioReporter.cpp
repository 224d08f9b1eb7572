/*
 * Collects the fastest time of each benchmark while the library reports runs, then prints ratios
 * between those times. RunWithRatios drives it: the library calls ReportRuns as results arrive,
 * which fills m_measured, and Finalize once at the end, which reads it for the summary. The
 * program's extra figures come after that, from the same map. A lookup that finds nothing gives
 * -1, which travels through Ratio to the printing functions and appears as "not run".
 */
#include "bench/support/RatioReporter.h"

#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/BriefRun.h"
#include "bench/support/Machine.h"

namespace zarn::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& reports) {
    std::vector<Run> shown;
    for (const Run& run : reports) {
        // The summary takes each benchmark's fastest repetition, the one least disturbed by the
        // rest of the machine; the statistics over repetitions are left out of the table too.
        if (run.run_type != Run::RT_Iteration) continue;
        // A failed run still reaches the console table and the error count, but not m_measured, so
        // its failure can't pass for a very fast time.
        shown.push_back(run);
        if (run.error_occurred) ++m_nErrors;
        if (run.iterations == 0 || run.error_occurred) continue;
        const bool bManualTime = run.run_name.time_type == "manual_time";
        const double dTime = bManualTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
        // The adjusted time is per iteration in the run's own unit, and the multiplier is units
        // per second: 250 us gives 250 / 1e6 = 0.00025 s. Benchmarks reported in different units
        // can therefore be compared.
        Measured measured{dTime / ::benchmark::GetTimeUnitMultiplier(run.time_unit), {}};
        for (const auto& [strCounter, counter] : run.counters) measured.counters[strCounter] = counter.value;
        const std::string strName = run.run_name.args.empty()
                                        ? run.run_name.function_name
                                        : run.run_name.function_name + "/" + run.run_name.args;
        const auto found = m_measured.find(strName);
        // Time and counters are replaced together, so the counters kept are those of the fastest
        // repetition, not the best of each. The map outlives the call, so repetitions reported in
        // separate calls compete too.
        if (found == m_measured.end() || measured.dSeconds < found->second.dSeconds)
            m_measured[strName] = std::move(measured);
    }
    // A report holding only statistics leaves nothing to show, and the base is then not called.
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
}

double RatioReporter::Seconds(const std::string& strName) const {
    const auto found = m_measured.find(strName);
    return found == m_measured.end() ? -1 : found->second.dSeconds;
}

double RatioReporter::Ratio(const std::string& strMeasured, const std::string& strBaseline) const {
    const double dMeasured = Seconds(strMeasured);
    const double dBaseline = Seconds(strBaseline);
    // A baseline of 0 is refused as well, since it would divide by zero; a measured time of 0 is a
    // valid ratio of 0.
    if (dMeasured < 0 || dBaseline <= 0) return -1;
    return dMeasured / dBaseline;
}

double RatioReporter::Counter(const std::string& strName, const std::string& strCounter) const {
    const auto found = m_measured.find(strName);
    if (found == m_measured.end()) return -1;
    const auto counter = found->second.counters.find(strCounter);
    return counter == found->second.counters.end() ? -1 : counter->second;
}

void RatioReporter::Finalize() {
    // The base finishes its own output first, so the summary stays below the table.
    ConsoleReporter::Finalize();
    std::printf("\n==== Summary: %s ====\n", m_strTitle.c_str());
    std::printf("Machine: %s\n", MachineDescription().c_str());
    if (IsBriefRun())
        std::printf("Brief run (ZARN_BENCH_BRIEF): each benchmark once; the figures mean nothing\n");
    if (m_targets.empty()) return;
    PrintSummarySection("Time against the baseline of the same run (lower is better)");
    for (const RatioTarget& target : m_targets) {
        // A label names the baseline in words; without one, the benchmarks' own names stand.
        const bool bLabelled = !target.strLabel.empty();
        PrintSummaryFigure(bLabelled ? target.strLabel : target.strMeasured,
                           Ratio(target.strMeasured, target.strBaseline), "x",
                           bLabelled ? std::string() : "of " + target.strBaseline, target.dMax, target.dAim);
    }
}

void PrintSummarySection(const std::string& strHeading) {
    std::printf("\n%s:\n", strHeading.c_str());
}

namespace {

constexpr int kLabelWidth = 64;

void PrintFigureLine(const std::string& strLabel, double dValue, const char* pszUnit,
                     const std::string& strNote, double dLimit, double dAim, bool bAtLeast) {
    // Negative is the mark that Seconds, Ratio and Counter give for a missing figure, so callers
    // can pass their results on unchecked.
    if (dValue < 0) {
        std::printf("  %-*s   not run\n", kLabelWidth, strLabel.c_str());
        return;
    }
    std::printf("  %-*s %9.3f%s", kLabelWidth, strLabel.c_str(), dValue, pszUnit);
    if (!strNote.empty()) std::printf("  %s", strNote.c_str());
    // A limit of 0 suppresses target, aim and warning alike. With value 1.3, limit 1.2, aim 1.1
    // and unit "x", the line ends "1.300x  (target <= 1.2x, aim 1.1x)  MISSES TARGET". A value
    // equal to the limit meets it in either direction.
    if (dLimit > 0) std::printf(bAtLeast ? "  (target >= %.3g%s" : "  (target <= %.3g%s", dLimit, pszUnit);
    if (dLimit > 0 && dAim > 0) std::printf(", aim %.3g%s", dAim, pszUnit);
    if (dLimit > 0) std::printf(")");
    if (dLimit > 0 && (bAtLeast ? dValue < dLimit : dValue > dLimit)) std::printf("  MISSES TARGET");
    std::printf("\n");
}

}  // namespace

void PrintSummaryFigure(const std::string& strLabel, double dValue, const char* pszUnit,
                        const std::string& strNote, double dMax, double dAim) {
    PrintFigureLine(strLabel, dValue, pszUnit, strNote, dMax, dAim, false);
}

void PrintSummaryFigureAtLeast(const std::string& strLabel, double dValue, const char* pszUnit,
                               const std::string& strNote, double dMin) {
    PrintFigureLine(strLabel, dValue, pszUnit, strNote, dMin, 0, true);
}

int RunWithRatios(int argc, char** argv, const std::string& strTitle, std::vector<RatioTarget> targets,
                  const std::function<void(const RatioReporter&)>& extra) {
    // A brief run gives the benchmarks that set no time of their own the least one too; a flag
    // on the command line still comes after it and wins.
    std::string strBriefMinTime = "--benchmark_min_time=" + std::to_string(kBriefMinSeconds);
    std::vector<char*> args(argv, argv + argc);
    // The flag goes right after the program name, ahead of the user's flags. args holds a pointer
    // into strBriefMinTime, which must stay alive and unchanged while the library parses.
    if (IsBriefRun() && !args.empty()) args.insert(args.begin() + 1, strBriefMinTime.data());
    // Counted before the closing null is added, so that args looks like main's own argv: the null
    // is there but not in the count.
    int nArgs = static_cast<int>(args.size());
    args.push_back(nullptr);
    ::benchmark::Initialize(&nArgs, args.data());
    RatioReporter reporter(strTitle, std::move(targets));
    ::benchmark::RunSpecifiedBenchmarks(&reporter);
    // The run has already called Finalize by now, so these figures follow the ratios.
    if (extra) extra(reporter);
    std::printf("\n");
    if (reporter.Errors() > 0)
        std::printf("%d benchmark run(s) reported an error: their work was not done as it should be\n",
                    reporter.Errors());
    std::fflush(stdout);
    ::benchmark::Shutdown();
    return reporter.Errors() > 0 ? 1 : 0;
}

}  // namespace zarn::bench
