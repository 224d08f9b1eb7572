// Finding a variable by name, at 1 000 and at 1 000 000 variables, for names that are there and
// names that are not, asked in random order: GetSingleValue against the plainest way to do the
// same work (copy the name, upper-case it with the same code-page upper-casing the registry
// uses, look it up in a std::unordered_map<std::string, ...> and read the value), and
// SetSingleValue against GetSingleValue on the same names and variables.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/support/BriefRun.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RealisticNames.h"
#include "control/CZARN_DataManagerCtrl.h"
#include "platform/core/CString.h"

namespace {

constexpr std::size_t kMinQueries = std::size_t{1} << 16;

// The names of one size of registry and the order they are asked in: random, every registered
// name once in a large registry, random picks in a small one; the absent names likewise.
struct Queries {
    std::vector<std::string> registered;
    std::vector<std::string> absent;
    std::vector<const char*> hits;
    std::vector<const char*> misses;
};

std::vector<const char*> RandomOrder(const std::vector<std::string>& names, std::mt19937_64& random) {
    std::vector<const char*> order;
    if (names.size() >= kMinQueries) {
        for (const std::string& strName : names) order.push_back(strName.c_str());
        std::shuffle(order.begin(), order.end(), random);
        return order;
    }
    for (std::size_t i = 0; i < kMinQueries; ++i) order.push_back(names[random() % names.size()].c_str());
    return order;
}

const Queries& QueriesFor(std::size_t nVariables) {
    static std::map<std::size_t, std::unique_ptr<Queries>> cache;
    std::unique_ptr<Queries>& rpQueries = cache[nVariables];
    if (!rpQueries) {
        rpQueries = std::make_unique<Queries>();
        std::vector<std::string> names = zarn::bench::MakeRealisticNames(2 * nVariables);
        rpQueries->registered.assign(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(nVariables));
        rpQueries->absent.assign(names.begin() + static_cast<std::ptrdiff_t>(nVariables), names.end());
        std::mt19937_64 random(nVariables);
        rpQueries->hits = RandomOrder(rpQueries->registered, random);
        rpQueries->misses = RandomOrder(rpQueries->absent, random);
    }
    return *rpQueries;
}

const std::vector<const char*>& Asked(const benchmark::State& state) {
    const Queries& queries = QueriesFor(static_cast<std::size_t>(state.range(0)));
    return state.range(1) != 0 ? queries.hits : queries.misses;
}

// A registered name reads as 0 (nothing was written to it yet), an absent one as kAbsentValue.
bool FindsAsExpected(CZARN_DataManagerCtrl& ctrl, const benchmark::State& state) {
    const LONG lExpected = state.range(1) != 0 ? 0 : CZARN_DataManagerCtrl::kAbsentValue;
    return ctrl.GetSingleValue(Asked(state).front(), 0) == lExpected;
}

// The registry of one size, built once with AddVariable and shared by GetSingleValue and
// SetSingleValue.
std::map<std::size_t, std::unique_ptr<CZARN_DataManagerCtrl>> g_controls;

CZARN_DataManagerCtrl& ControlFor(std::size_t nVariables) {
    std::unique_ptr<CZARN_DataManagerCtrl>& rpCtrl = g_controls[nVariables];
    if (!rpCtrl) {
        rpCtrl = std::make_unique<CZARN_DataManagerCtrl>();
        for (const std::string& strName : QueriesFor(nVariables).registered)
            rpCtrl->AddVariable(strName.c_str());
    }
    return *rpCtrl;
}

// The plain registry: the upper-cased name to a struct holding the value.
struct PlainVariable {
    LONG lValue = 0;
    DWORD dwAddress = 0;
    SHORT sLocation = 0;
    SHORT sValueCount = 1;
};
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using PlainMap = std::unordered_map<std::string, PlainVariable, NameHash, std::equal_to<>>;

const PlainMap& PlainMapFor(std::size_t nVariables) {
    static std::map<std::size_t, std::unique_ptr<PlainMap>> cache;
    std::unique_ptr<PlainMap>& rpMap = cache[nVariables];
    if (!rpMap) {
        rpMap = std::make_unique<PlainMap>();
        for (const std::string& strName : QueriesFor(nVariables).registered) {
            CString strUpper(strName.c_str());
            strUpper.MakeUpper();
            rpMap->emplace(std::string(strUpper.View()), PlainVariable{});
        }
    }
    return *rpMap;
}

// Arguments: variables, names registered (1) or absent (0).
void BM_Baseline_CopyUpperUnorderedMap(benchmark::State& state) {
    const PlainMap& map = PlainMapFor(static_cast<std::size_t>(state.range(0)));
    const std::vector<const char*>& asked = Asked(state);
    std::size_t i = 0;
    for (auto _ : state) {
        // A CString keeps its text in a std::string: this is the plain copy of the name, and
        // MakeUpper the very upper-casing the registry applies to it.
        CString strKey(asked[i]);
        strKey.MakeUpper();
        const auto found = map.find(strKey.View());
        benchmark::DoNotOptimize(found == map.end() ? CZARN_DataManagerCtrl::kAbsentValue
                                                    : found->second.lValue);
        if (++i == asked.size()) i = 0;
    }
}

void BM_GetSingleValue(benchmark::State& state) {
    CZARN_DataManagerCtrl& ctrl = ControlFor(static_cast<std::size_t>(state.range(0)));
    const std::vector<const char*>& asked = Asked(state);
    if (!FindsAsExpected(ctrl, state)) state.SkipWithError("the registry does not hold the names it should");
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ctrl.GetSingleValue(asked[i], 0));
        if (++i == asked.size()) i = 0;
    }
}

void BM_SetSingleValue(benchmark::State& state) {
    CZARN_DataManagerCtrl& ctrl = ControlFor(static_cast<std::size_t>(state.range(0)));
    const std::vector<const char*>& asked = Asked(state);
    std::size_t i = 0;
    for (auto _ : state) {
        ctrl.SetSingleValue("meter", asked[i], static_cast<LONG>(i & 0xFF), 0);
        if (++i == asked.size()) i = 0;
    }
}

// Each runs three times; the summary counts the fastest run.
void LookupArguments(benchmark::internal::Benchmark* pBenchmark) {
    for (int nVariables : {1000, 1000000})
        for (int nHit : {1, 0}) pBenchmark->Args({nVariables, nHit});
    pBenchmark->Repetitions(zarn::bench::RepetitionsToRun(3))->MinTime(zarn::bench::MinSecondsToRun(0.2));
}
BENCHMARK(BM_Baseline_CopyUpperUnorderedMap)->Apply(LookupArguments);
BENCHMARK(BM_GetSingleValue)->Apply(LookupArguments);
BENCHMARK(BM_SetSingleValue)->Apply(LookupArguments);

}  // namespace

int main(int argc, char** argv) {
    // Every registry is built before any benchmark runs, in a fixed order, so that where its
    // entries lie in memory does not depend on what runs before or is filtered out.
    for (std::size_t nVariables : {std::size_t{1000}, std::size_t{1000000}}) {
        PlainMapFor(nVariables);
        ControlFor(nVariables);
    }
    std::vector<zarn::bench::RatioTarget> targets;
    for (const char* pszSize : {"1000", "1000000"}) {
        for (const char* pszHit : {"1", "0"}) {
            const std::string strArgs = std::string("/") + pszSize + "/" + pszHit;
            const std::string strCase =
                std::string(pszSize) + " variables, " + (pszHit[0] == '1' ? "names present" : "names absent");
            targets.push_back({"BM_GetSingleValue" + strArgs, "BM_Baseline_CopyUpperUnorderedMap" + strArgs,
                               1.0, 0.6, "GetSingleValue / plain map, " + strCase});
            targets.push_back({"BM_SetSingleValue" + strArgs, "BM_GetSingleValue" + strArgs, 2.0, 0,
                               "SetSingleValue / GetSingleValue, " + strCase});
        }
    }
    const int nResult = zarn::bench::RunWithRatios(argc, argv, "variable look-up", targets);
    g_controls.clear();
    return nResult;
}
