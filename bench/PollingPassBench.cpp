// One polling pass over a full 65 535-byte "VUMeters" group, against a baseline that copies the
// same block with memcpy into a plain array.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "control/CZARN_DataManagerCtrl.h"
#include "control/DataManagerTimers.h"
#include "outside/ZARN_LinkedControl.h"
#include "platform/loop/WindowMessages.h"
#include "tests/support/FakeCommonTools.h"
#include "tests/support/FakeCommunicationLayer.h"

namespace {

constexpr int kBlock = 65535;

// A host control that only looks at what it is shown.
class SinkControl final : public IZARN_LinkedControl {
public:
    void ShowValues(const char*, const LONG* plValues, int nCount) override {
        for (int i = 0; i < nCount; ++i) m_lSum += plValues[i];
        benchmark::DoNotOptimize(m_lSum);
    }
    void InitFromVariable(const char*, SHORT, const LONG*, int) override {}

private:
    LONG m_lSum = 0;
};

// Variables filling the block: all of one value, or sizes 1 to 15 in turn (8 on average).
std::string MakeDescription(bool bMixed) {
    std::string text = ":GROUPS;\n0;VUMeters;1;0;" + std::to_string(kBlock) + "\n:VARS;\n";
    int nByte = 0;
    for (int i = 0; nByte < kBlock; ++i) {
        const int nSize = bMixed ? std::min(1 + i % 15, kBlock - nByte) : 1;
        text += 'V';
        text += std::to_string(i);
        text += ';';
        text += std::to_string(nSize);
        text += ";1;0;0;";
        text += std::to_string(i);
        text += '\n';
        nByte += nSize;
    }
    return text;
}

void BM_Baseline_MemcpyBlock(benchmark::State& state) {
    std::vector<BYTE> block(kBlock, 3);
    std::vector<BYTE> target(kBlock);
    for (auto _ : state) {
        std::memcpy(target.data(), block.data(), kBlock);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Baseline_MemcpyBlock);

// Arguments: mixed sizes (0/1), linked controls (0/1).
void BM_PollingPass(benchmark::State& state) {
    const bool bMixed = state.range(0) != 0;
    const bool bLinked = state.range(1) != 0;
    zarn::test::FakeCommonTools tools;
    zarn::test::FakeCommunicationLayer processor;
    processor.fallback = {std::vector<BYTE>(kBlock, 3), 0, 1};
    tools.tools["CommunicationLayer"] = static_cast<CZARN_OleWndEx*>(&processor);
    CZARN_DataManagerCtrl ctrl;
    ctrl.CreateControlWindow();
    ctrl.SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
    const std::string text = MakeDescription(bMixed);
    ctrl.ExtractVariableFromCsvData(text.c_str());
    SinkControl sink;
    if (bLinked) {
        for (LONG i = 0; i < ctrl.m_mapVariables.GetCount(); ++i) {
            std::string strName(1, 'V');
            strName += std::to_string(i);
            ctrl.LinkToVariable(strName.c_str(), 0, "meter",
                                reinterpret_cast<LONG_PTR>(static_cast<IZARN_LinkedControl*>(&sink)));
        }
    }
    for (auto _ : state) {
        SendMessageA(ctrl.GetSafeHwnd(), WM_TIMER, kPollTimerId, 0);
        processor.requests.clear();
    }
    state.counters["variables"] = static_cast<double>(ctrl.m_mapVariables.GetCount());
}
BENCHMARK(BM_PollingPass)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const char* pszBaseline = "BM_Baseline_MemcpyBlock";
    const char* passes[] = {"BM_PollingPass/1/0", "BM_PollingPass/1/1", "BM_PollingPass/0/0",
                            "BM_PollingPass/0/1"};
    return zarn::bench::RunWithRatios(argc, argv,
                                      {{passes[0], pszBaseline, 40.0, 0},
                                       {passes[1], pszBaseline, 40.0, 0},
                                       {passes[2], pszBaseline, 0, 0},
                                       {passes[3], pszBaseline, 0, 0}},
                                      [&](const zarn::bench::RatioReporter& reporter) {
                                          // A pass must stay well under 1 % of the 50 ms polling period.
                                          std::printf("\nShare of the 50 ms polling period (budget 1 %%):\n");
                                          for (const char* pszPass : passes) {
                                              const double dSeconds = reporter.Seconds(pszPass);
                                              if (dSeconds < 0) continue;
                                              const double dShare = dSeconds / 0.050 * 100.0;
                                              std::printf("  %-36s %7.3f %%%s\n", pszPass, dShare,
                                                          dShare >= 1.0 ? "  OVER BUDGET" : "");
                                          }
                                      });
}
