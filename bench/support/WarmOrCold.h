// Runs a benchmark's iterations warm or with cold caches. Warm, the benchmark times each
// iteration itself; cold, the caches are evicted before each iteration and only the work is
// timed, by hand (the benchmark must use manual time).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/CacheEviction.h"

namespace zarn::bench {

template <class Work>
void RunWarmOrCold(benchmark::State& state, bool bCold, Work work) {
    if (!bCold) {
        for (auto _ : state) work();
        return;
    }
    CacheEviction eviction;
    for (auto _ : state) {
        eviction.Evict();
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

}  // namespace zarn::bench
