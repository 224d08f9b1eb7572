// GetSingleValue by name against the plainest way to do the same work: copy the name, upper-case
// it and look it up in a std::unordered_map<std::string, ...>.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "control/CZARN_DataManagerCtrl.h"
#include "outside/ZARN_ErrorHandling.h"

namespace {

constexpr int kVariables = 4096;

// Mixed-case names of 6 to 15 bytes, as hosts write them.
std::vector<std::string> MakeNames() {
    std::vector<std::string> names;
    names.reserve(kVariables);
    const char* prefixes[] = {"Gain", "vuLeft", "PresetVol", "eqBand", "Comp_Ratio"};
    for (int i = 0; i < kVariables; ++i) names.push_back(std::string(prefixes[i % 5]) + std::to_string(i));
    return names;
}

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = MakeNames();
    return names;
}

void BM_Baseline_CopyUpperUnorderedMap(benchmark::State& state) {
    std::unordered_map<std::string, long> map;
    for (const auto& name : Names()) {
        std::string upper = name;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        map.emplace(upper, 1);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const char* pszName = Names()[i++ % kVariables].c_str();
        std::string key(pszName);
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
        auto found = map.find(key);
        benchmark::DoNotOptimize(found == map.end() ? 1168 : found->second);
    }
}
BENCHMARK(BM_Baseline_CopyUpperUnorderedMap);

void BM_GetSingleValue(benchmark::State& state) {
    CZARN_DataManagerCtrl ctrl;
    for (const auto& name : Names()) ctrl.AddVariable(name.c_str());
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ctrl.GetSingleValue(Names()[i++ % kVariables].c_str(), 0));
}
BENCHMARK(BM_GetSingleValue);

}  // namespace

int main(int argc, char** argv) {
    return zarn::bench::RunWithRatios(argc, argv,
                                      {{"BM_GetSingleValue", "BM_Baseline_CopyUpperUnorderedMap", 1.0, 0.6}});
}
