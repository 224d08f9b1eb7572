// A console reporter that also prints, at the end of the run, each measured benchmark's time as
// a ratio of its baseline measured in the same run, with the target it is held to.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zarn::bench {

struct RatioTarget {
    std::string strMeasured;  // benchmark name with its arguments, e.g. "BM_Load/1000"
    std::string strBaseline;
    double dMax = 0;  // the ratio the project holds itself to; 0: reported only
    double dAim = 0;  // the ratio it aims for; 0: none
};

class RatioReporter : public ::benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<RatioTarget> targets) : m_targets(std::move(targets)) {}
    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

    // CPU seconds per iteration of a benchmark, or a negative number when it did not run.
    double Seconds(const std::string& strName) const;
    // Ratio of measured to baseline, or a negative number when one of them did not run.
    double Ratio(const std::string& strMeasured, const std::string& strBaseline) const;

private:
    std::vector<RatioTarget> m_targets;
    std::map<std::string, double> m_seconds;
};

// Runs every registered benchmark with this reporter, prints the ratios, then calls extra
// (for checks that compare ratios with each other); returns 0.
int RunWithRatios(int argc, char** argv, std::vector<RatioTarget> targets,
                  const std::function<void(const RatioReporter&)>& extra = {});

}  // namespace zarn::bench
