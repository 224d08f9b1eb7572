// Loading descriptions of 1 000 to 1 000 000 one-value variables, against a baseline that only
// cuts the same text into lines and fields with memchr. Also reports the memory the registry
// keeps per variable.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/support/RatioReporter.h"
#include "control/CZARN_DataManagerCtrl.h"
#include "tests/support/FakeCommonTools.h"
#include "tests/support/FakeCommunicationLayer.h"

namespace {

constexpr int kPerGroup = 60000;

std::string MakeDescription(int nVariables) {
    std::string text = ":GROUPS;\n";
    const int nGroups = (nVariables + kPerGroup - 1) / kPerGroup;
    for (int g = 0; g < nGroups; ++g)
        text += std::to_string(g) + ";VUMeters;1;0;" + std::to_string(kPerGroup) + "\n";
    text += ":VARS;\n";
    for (int i = 0; i < nVariables; ++i) {
        text += "Var";
        text += std::to_string(i);
        text += ";1;1;" + std::to_string(i & 0xFFFF) + ";" + std::to_string(i / kPerGroup) + ";" +
                std::to_string(i % kPerGroup) + "\n";
    }
    return text;
}

const std::string& Description(int nVariables) {
    static std::string texts[8];
    static int sizes[8] = {};
    for (int i = 0; i < 8; ++i) {
        if (sizes[i] == nVariables) return texts[i];
        if (sizes[i] == 0) {
            sizes[i] = nVariables;
            texts[i] = MakeDescription(nVariables);
            return texts[i];
        }
    }
    static std::string other;
    other = MakeDescription(nVariables);
    return other;
}

// Bytes the program holds from malloc: the small blocks of the heap and the large ones that
// malloc maps on their own (a big table of a large registry is one of those).
std::size_t HeapBytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_Baseline_SplitLinesAndFields(benchmark::State& state) {
    const std::string& text = Description(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t nFields = 0;
        const char* p = text.data();
        const char* pEnd = p + text.size();
        while (p < pEnd) {
            const char* pLineEnd =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(pEnd - p)));
            if (pLineEnd == nullptr) pLineEnd = pEnd;
            const char* q = p;
            while (q < pLineEnd) {
                const char* pSemi =
                    static_cast<const char*>(std::memchr(q, ';', static_cast<std::size_t>(pLineEnd - q)));
                ++nFields;
                if (pSemi == nullptr) break;
                q = pSemi + 1;
            }
            p = pLineEnd + 1;
        }
        benchmark::DoNotOptimize(nFields);
    }
}
BENCHMARK(BM_Baseline_SplitLinesAndFields)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_LoadDescription(benchmark::State& state) {
    const std::string& text = Description(static_cast<int>(state.range(0)));
    zarn::test::FakeCommonTools tools;
    zarn::test::FakeCommunicationLayer processor;
    processor.fallback = {std::vector<BYTE>(kPerGroup, 7), 0, 1};
    tools.tools["CommunicationLayer"] = static_cast<CZARN_OleWndEx*>(&processor);
    double dBytesPerVariable = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t nBefore = HeapBytesInUse();
        auto* pCtrl = new CZARN_DataManagerCtrl;
        pCtrl->SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
        state.ResumeTiming();
        pCtrl->ExtractVariableFromCsvData(text.c_str());
        state.PauseTiming();
        dBytesPerVariable =
            static_cast<double>(HeapBytesInUse() - nBefore) / static_cast<double>(state.range(0));
        delete pCtrl;
        processor.requests.clear();
        state.ResumeTiming();
    }
    state.counters["bytes_per_variable"] = dBytesPerVariable;
}
BENCHMARK(BM_LoadDescription)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<zarn::bench::RatioTarget> targets;
    for (const char* pszSize : {"1000", "10000", "100000", "1000000"})
        targets.push_back({std::string("BM_LoadDescription/") + pszSize,
                           std::string("BM_Baseline_SplitLinesAndFields/") + pszSize, 3.0, 0});
    return zarn::bench::RunWithRatios(argc, argv, targets, [](const zarn::bench::RatioReporter& reporter) {
        // Flat: the ratio at a million variables within 1.3x of the ratio at a thousand.
        const double dSmall =
            reporter.Ratio("BM_LoadDescription/1000", "BM_Baseline_SplitLinesAndFields/1000");
        const double dLarge =
            reporter.Ratio("BM_LoadDescription/1000000", "BM_Baseline_SplitLinesAndFields/1000000");
        if (dSmall <= 0 || dLarge <= 0) return;
        const double dGrowth = dLarge / dSmall;
        std::printf("\nFlatness: ratio at 1 000 000 is %.2fx the ratio at 1 000 (target <= 1.30x)%s\n",
                    dGrowth, dGrowth > 1.3 ? "  ABOVE TARGET" : "");
    });
}
