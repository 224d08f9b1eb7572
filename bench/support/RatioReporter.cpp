/*
 * Keeps the fastest time of a benchmark, with its counters, while the library runs, then prints
 * the figures as ratios. The library hands batches to ReportRuns, which fills m_measured; Seconds,
 * Ratio and Counter only read that map and give -1 for a missing figure. Finalize comes after the
 * last batch, and RunWithRatios calls extra only after that, so a program's own figures land below
 * the ratios and draw on the complete map.
 */
#include "bench/support/RatioReporter.h"

#include <cstdio>

#include "bench/support/Machine.h"

namespace zarn::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& reports) {
    std::vector<Run> shown;
    for (const Run& run : reports) {
        // The summary takes each benchmark's fastest repetition, the one least disturbed by the
        // rest of the machine; the statistics over repetitions are left out of the table too.
        if (run.run_type != Run::RT_Iteration) continue;
        shown.push_back(run);
        // A failed run still shows in the table but leaves no figure, so the summary can say "not
        // run".
        if (run.iterations == 0 || run.error_occurred) continue;
        const bool bManualTime = run.run_name.time_type == "manual_time";
        const double dTime = bManualTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
        // The adjusted time is per iteration in the run's own unit, so 250 ns is divided by 1e9 to
        // give 2.5e-7 s.
        Measured measured{dTime / ::benchmark::GetTimeUnitMultiplier(run.time_unit), {}};
        for (const auto& [strCounter, counter] : run.counters) measured.counters[strCounter] = counter.value;
        // Leaving out the other parts of the run's name gives all repetitions one key, which the
        // comparison below relies on.
        const std::string strName = run.run_name.args.empty()
                                        ? run.run_name.function_name
                                        : run.run_name.function_name + "/" + run.run_name.args;
        const auto found = m_measured.find(strName);
        // The whole record is replaced, so the counters come from the same repetition as the time.
        if (found == m_measured.end() || measured.dSeconds < found->second.dSeconds)
            m_measured[strName] = std::move(measured);
    }
    // A batch of statistics alone leaves nothing to show, and the base is not called with an empty
    // list.
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
}

double RatioReporter::Seconds(const std::string& strName) const {
    const auto found = m_measured.find(strName);
    return found == m_measured.end() ? -1 : found->second.dSeconds;
}

double RatioReporter::Ratio(const std::string& strMeasured, const std::string& strBaseline) const {
    const double dMeasured = Seconds(strMeasured);
    const double dBaseline = Seconds(strBaseline);
    // A baseline of zero counts as missing too, which keeps the division finite; a measured time
    // of zero is a valid ratio of 0.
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
    ConsoleReporter::Finalize();
    std::printf("\n==== Summary: %s ====\n", m_strTitle.c_str());
    std::printf("Machine: %s\n", MachineDescription().c_str());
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

// A minimum width: a longer label is printed whole and pushes its value to the right.
constexpr int kLabelWidth = 64;

// Serves both directions: bAtLeast turns the limit from a ceiling into a floor, for the printed
// sign and the test alike.
void PrintFigureLine(const std::string& strLabel, double dValue, const char* pszUnit,
                     const std::string& strNote, double dLimit, double dAim, bool bAtLeast) {
    if (dValue < 0) {
        std::printf("  %-*s   not run\n", kLabelWidth, strLabel.c_str());
        return;
    }
    std::printf("  %-*s %9.3f%s", kLabelWidth, strLabel.c_str(), dValue, pszUnit);
    if (!strNote.empty()) std::printf("  %s", strNote.c_str());
    if (dLimit > 0) std::printf(bAtLeast ? "  (target >= %.3g%s" : "  (target <= %.3g%s", dLimit, pszUnit);
    // The aim sits inside the limit's parentheses, so without a limit it is not printed.
    if (dLimit > 0 && dAim > 0) std::printf(", aim %.3g%s", dAim, pszUnit);
    if (dLimit > 0) std::printf(")");
    // A value equal to the limit passes. The test uses the unrounded value, so 1.5004 against a
    // maximum of 1.5 prints as 1.500 and still misses.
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
    ::benchmark::Initialize(&argc, argv);
    RatioReporter reporter(strTitle, std::move(targets));
    ::benchmark::RunSpecifiedBenchmarks(&reporter);
    if (extra) extra(reporter);
    std::printf("\n");
    std::fflush(stdout);
    ::benchmark::Shutdown();
    // A missed target shows only in the printed text; the result stays 0.
    return 0;
}

}  // namespace zarn::bench
