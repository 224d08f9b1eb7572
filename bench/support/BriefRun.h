// A brief run (ZARN_BENCH_BRIEF=1, as CI runs every program): each benchmark once and as short
// as it goes, so that every program is seen to run through and to check its work. Its figures
// mean nothing. Programs register their benchmarks with what these give: the full run's count,
// or the brief run's.
#pragma once

namespace zarn::bench {

// The least time a benchmark runs in a brief run.
constexpr double kBriefMinSeconds = 0.001;

bool IsBriefRun();
// Repetitions and fixed iterations: the full count, or 1.
int RepetitionsToRun(int nFull);
int IterationsToRun(int nFull);
// The least time a benchmark runs: the full one, or kBriefMinSeconds.
double MinSecondsToRun(double dFull);

}  // namespace zarn::bench
