#include "bench/support/RatioReporter.h"

#include <cstdio>

namespace zarn::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& reports) {
    for (const Run& run : reports) {
        if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) continue;
        m_seconds[run.benchmark_name()] =
            run.GetAdjustedCPUTime() / ::benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(reports);
}

double RatioReporter::Seconds(const std::string& strName) const {
    const auto found = m_seconds.find(strName);
    return found == m_seconds.end() ? -1 : found->second;
}

double RatioReporter::Ratio(const std::string& strMeasured, const std::string& strBaseline) const {
    const double dMeasured = Seconds(strMeasured);
    const double dBaseline = Seconds(strBaseline);
    if (dMeasured < 0 || dBaseline <= 0) return -1;
    return dMeasured / dBaseline;
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\nRatios against the baseline of the same run (lower is better):\n");
    for (const RatioTarget& target : m_targets) {
        const double dRatio = Ratio(target.strMeasured, target.strBaseline);
        if (dRatio < 0) {
            std::printf("  %-36s not run\n", target.strMeasured.c_str());
            continue;
        }
        std::printf("  %-36s %8.2fx of %s", target.strMeasured.c_str(), dRatio, target.strBaseline.c_str());
        if (target.dMax > 0) std::printf(", target <= %.2fx", target.dMax);
        if (target.dAim > 0) std::printf(", aim %.2fx", target.dAim);
        if (target.dMax > 0 && dRatio > target.dMax) std::printf("  ABOVE TARGET");
        std::printf("\n");
    }
}

int RunWithRatios(int argc, char** argv, std::vector<RatioTarget> targets,
                  const std::function<void(const RatioReporter&)>& extra) {
    ::benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(targets));
    ::benchmark::RunSpecifiedBenchmarks(&reporter);
    if (extra) extra(reporter);
    ::benchmark::Shutdown();
    return 0;
}

}  // namespace zarn::bench
