// A console reporter that ends the run with a readable summary: the machine and build, then each
// figure as a ratio of a baseline measured in the same run, with the target it is held to.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zarn::bench {

// Benchmarks are named by their function and arguments only ("BM_Load/1000"), without the
// iterations, repetitions or time type they run with. With repetitions, a figure is the fastest.
struct RatioTarget {
    std::string strMeasured;  // e.g. "BM_Load/1000"
    std::string strBaseline;
    double dMax = 0;       // the ratio the project holds itself to; 0: reported only
    double dAim = 0;       // the ratio it aims for; 0: none
    std::string strLabel;  // what the figure is, in words; empty: the measured benchmark's name
};

class RatioReporter : public ::benchmark::ConsoleReporter {
public:
    RatioReporter(std::string strTitle, std::vector<RatioTarget> targets)
        : m_strTitle(std::move(strTitle)), m_targets(std::move(targets)) {}
    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

    // Seconds per iteration of a benchmark, or a negative number when it did not run: its CPU
    // time, or the time it measured itself when it uses manual time (it then keeps what it
    // must not count, such as evicting the caches, out of its time).
    double Seconds(const std::string& strName) const;
    // Ratio of measured to baseline, or a negative number when one of them did not run.
    double Ratio(const std::string& strMeasured, const std::string& strBaseline) const;
    // A user counter of a benchmark, or a negative number when it is absent.
    double Counter(const std::string& strName, const std::string& strCounter) const;
    // Runs that reported an error (the benchmark found its work not done) instead of a figure.
    int Errors() const { return m_nErrors; }

private:
    struct Measured {
        double dSeconds;
        std::map<std::string, double> counters;
    };
    std::string m_strTitle;
    std::vector<RatioTarget> m_targets;
    std::map<std::string, Measured> m_measured;
    int m_nErrors = 0;
};

// Lines of the summary, for the figures a program adds after the ratios.
void PrintSummarySection(const std::string& strHeading);
// "  label   value unit  note  (target <= max, aim ...)" and a warning past the target; a
// negative value prints "not run". dMax 0: reported only.
void PrintSummaryFigure(const std::string& strLabel, double dValue, const char* pszUnit,
                        const std::string& strNote, double dMax = 0, double dAim = 0);
// A figure where more is better (reads achieved): the warning comes below dMin.
void PrintSummaryFigureAtLeast(const std::string& strLabel, double dValue, const char* pszUnit,
                               const std::string& strNote, double dMin);

// Runs every registered benchmark with this reporter; at the end prints the summary (title,
// machine, the targets' ratios), then calls extra for the program's own figures. Returns the
// program's exit status: 0, or 1 when a benchmark reported an error.
int RunWithRatios(int argc, char** argv, const std::string& strTitle, std::vector<RatioTarget> targets,
                  const std::function<void(const RatioReporter&)>& extra = {});

}  // namespace zarn::bench
