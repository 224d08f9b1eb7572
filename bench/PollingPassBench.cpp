// One polling pass over a full 65 535-byte "VUMeters" group, warm and with cold caches, with and
// without linked controls, against two baselines doing the same work on the same data:
//  - memcpy of the block as a communication layer hands it over: copied once from where it was
//    received into a fresh string, the source half a page (modulo the page) from where that string
//    lands (CopyBuffers.h says why): the least a pass can cost;
//  - a plain spread: the block received into a buffer, then each of the same variables, held as a
//    plain struct with a std::vector of values, takes its bytes and shows its linked control.
// The summary also gives each pass as a share of one core at 20 Hz, the polling rate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BriefRun.h"
#include "bench/support/CopyBuffers.h"
#include "bench/support/LargeAllocations.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RealisticNames.h"
#include "bench/support/WarmOrCold.h"
#include "control/CZARN_DataManagerCtrl.h"
#include "control/DataManagerTimers.h"
#include "outside/CBstr.h"
#include "outside/ZARN_LinkedControl.h"
#include "platform/loop/WindowMessages.h"
#include "tests/support/FakeCommonTools.h"
#include "tests/support/FakeCommunicationLayer.h"

namespace {

constexpr int kBlock = 65535;
constexpr int kPollingHz = 20;
constexpr int kColdIterations = 100;
// Every benchmark runs three times; the summary counts the fastest run.
constexpr int kRepetitions = 3;
constexpr double kWarmMinSeconds = 0.2;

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

// The group's members in position order: realistic names, and all of one value, or sizes 1 to
// 15 in turn (8 on average), filling the block exactly.
struct GroupShape {
    std::vector<std::string> names;
    std::vector<int> sizes;
};

GroupShape MakeShape(bool bMixed) {
    GroupShape shape;
    int nByte = 0;
    for (int i = 0; nByte < kBlock; ++i) {
        const int nSize = bMixed ? std::min(1 + i % 15, kBlock - nByte) : 1;
        shape.sizes.push_back(nSize);
        nByte += nSize;
    }
    shape.names = zarn::bench::MakeRealisticNames(shape.sizes.size());
    return shape;
}

const GroupShape& Shape(bool bMixed) {
    static const GroupShape oneValue = MakeShape(false);
    static const GroupShape mixed = MakeShape(true);
    return bMixed ? mixed : oneValue;
}

std::string MakeDescription(const GroupShape& shape) {
    std::string text = ":GROUPS;\n0;VUMeters;1;0;" + std::to_string(kBlock) + "\n:VARS;\n";
    for (std::size_t i = 0; i < shape.names.size(); ++i) {
        text += shape.names[i];
        text += ';';
        text += std::to_string(shape.sizes[i]);
        text += ";1;0;0;";
        text += std::to_string(i);
        text += '\n';
    }
    return text;
}

// The one copy a read makes: the answer handed over as a fresh string of the block.
void CopyAnswer(const BYTE* pReceived) {
    const CBstr answer(pReceived, kBlock);
    benchmark::DoNotOptimize(answer.GetData());
    benchmark::ClobberMemory();
}

// What copying the answer allocated: the large blocks (one per copy) and where the last one lay.
struct AnswerCopies {
    int nCopies = 0;
    const void* pTarget = nullptr;
};

template <class Work>
AnswerCopies CountAnswerCopies(Work work) {
    const zarn::bench::LargeAllocations counting(kBlock);
    work();
    return {counting.Count(), counting.Last()};
}

// The read copies the answer once, and from a source far from its target modulo the page.
bool CheckAnswerCopies(benchmark::State& state, const AnswerCopies& copies, const void* pSource) {
    if (copies.nCopies != 1) {
        const std::string strError = "a read copied the 65 535-byte answer " +
                                     std::to_string(copies.nCopies) +
                                     " times; a communication layer copies it once";
        state.SkipWithError(strError.c_str());
        return false;
    }
    if (!zarn::bench::CopyBuffers::IsApart(pSource, copies.pTarget)) {
        state.SkipWithError("the answer's copy lands within 256 bytes of its source modulo 4 096");
        return false;
    }
    return true;
}

// Where a communication layer's received bytes lie: half a page, modulo the page, from where the
// fresh answer lands (the freed block of one copy is the next one's), at the same place in a
// cache line.
class ReceivedBytes {
public:
    ReceivedBytes() : m_arena(kBlock + 2 * zarn::bench::CopyBuffers::kPage, 3) {
        constexpr std::size_t kPage = zarn::bench::CopyBuffers::kPage;
        const auto nTarget =
            reinterpret_cast<std::uintptr_t>(CountAnswerCopies([&] { CopyAnswer(m_arena.data()); }).pTarget);
        const auto nBase = reinterpret_cast<std::uintptr_t>(m_arena.data());
        m_pBytes = m_arena.data() + (nTarget + kPage / 2 - nBase) % kPage;
    }
    const BYTE* Bytes() const { return m_pBytes; }

private:
    std::vector<BYTE> m_arena;
    const BYTE* m_pBytes;
};

// Arguments: cold (0/1).
void BM_Baseline_MemcpyBlock(benchmark::State& state) {
    const ReceivedBytes received;
    zarn::bench::RunWarmOrCold(state, state.range(0) != 0, [&] { CopyAnswer(received.Bytes()); });
    CheckAnswerCopies(state, CountAnswerCopies([&] { CopyAnswer(received.Bytes()); }), received.Bytes());
}
// Warm runs are timed by the benchmark; cold ones time only the work, by hand.
void Timing(benchmark::internal::Benchmark* pBenchmark, bool bCold) {
    pBenchmark->Unit(benchmark::kMicrosecond)->Repetitions(zarn::bench::RepetitionsToRun(kRepetitions));
    if (bCold) {
        pBenchmark->UseManualTime()->Iterations(zarn::bench::IterationsToRun(kColdIterations));
    } else {
        pBenchmark->MinTime(zarn::bench::MinSecondsToRun(kWarmMinSeconds));
    }
}
BENCHMARK(BM_Baseline_MemcpyBlock)->Arg(0)->Apply([](auto* p) { Timing(p, false); });
BENCHMARK(BM_Baseline_MemcpyBlock)->Arg(1)->Apply([](auto* p) { Timing(p, true); });

struct PlainVariable {
    std::string strName;
    std::vector<LONG> values;
    IZARN_LinkedControl* pControl = nullptr;
};

// What a pass works on, built once for every case before any benchmark runs, in a fixed order,
// on a heap that nothing has been freed to yet: where the variables lie in memory (which decides
// how well a walk over them runs) is then the same whatever runs before or is filtered out.
struct PassFixture {
    PassFixture(bool bMixed, bool bLinked) : shape(Shape(bMixed)) {
        for (std::size_t i = 0; i < shape.names.size(); ++i) {
            auto pVariable = std::make_unique<PlainVariable>();
            pVariable->strName = shape.names[i];
            pVariable->values.resize(static_cast<std::size_t>(shape.sizes[i]));
            if (bLinked) pVariable->pControl = &sink;
            plainVariables.push_back(std::move(pVariable));
        }
        processor.fallback = {std::vector<BYTE>(kBlock, 3), 0, 1};
        tools.tools["CommunicationLayer"] = static_cast<CZARN_OleWndEx*>(&processor);
        ctrl.CreateControlWindow();
        ctrl.SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
        ctrl.ExtractVariableFromCsvData(MakeDescription(shape).c_str());
        if (bLinked) {
            for (const std::string& strName : shape.names)
                ctrl.LinkToVariable(strName.c_str(), 0, "meter",
                                    reinterpret_cast<LONG_PTR>(static_cast<IZARN_LinkedControl*>(&sink)));
        }
        processor.requests.clear();
    }

    AnswerCopies CountPassCopies() {
        const AnswerCopies copies =
            CountAnswerCopies([&] { SendMessageA(ctrl.GetSafeHwnd(), WM_TIMER, kPollTimerId, 0); });
        processor.requests.pop_back();
        return copies;
    }

    // The fake answers from its fallback block: that block moves (past a small block kept
    // for the purpose) until the answer's copy lands far from it modulo the page, as the
    // baseline's does. The blocks it leaves are kept too: the answer's copy would land in the
    // one just freed, where the source was, and the two would only swap places.
    void PlaceFallbackApart() {
        for (int nTry = 0; nTry < 16; ++nTry) {
            const AnswerCopies copies = CountPassCopies();
            if (copies.nCopies != 1 ||
                zarn::bench::CopyBuffers::IsApart(processor.fallback.block->data(), copies.pTarget))
                return;
            spacers.emplace_back(zarn::bench::CopyBuffers::kPage / 2 + 64 * nTry);
            spacers.push_back(std::move(*processor.fallback.block));
            processor.fallback.block = std::vector<BYTE>(kBlock, 3);
        }
    }

    const GroupShape& shape;
    SinkControl sink;
    std::vector<std::unique_ptr<PlainVariable>> plainVariables;
    zarn::test::FakeCommonTools tools;
    zarn::test::FakeCommunicationLayer processor;
    std::vector<std::vector<BYTE>> spacers;
    CZARN_DataManagerCtrl ctrl;
};

std::unique_ptr<PassFixture> g_fixtures[2][2];  // [mixed][linked]

void BuildFixtures() {
    for (int nMixed : {0, 1})
        for (int nLinked : {0, 1})
            g_fixtures[nMixed][nLinked] = std::make_unique<PassFixture>(nMixed != 0, nLinked != 0);
}

PassFixture& FixtureFor(const benchmark::State& state) {
    return *g_fixtures[state.range(0) != 0][state.range(1) != 0];
}

// Arguments: mixed sizes (0/1), linked controls (0/1), cold (0/1).
void BM_Baseline_PlainSpread(benchmark::State& state) {
    const std::vector<std::unique_ptr<PlainVariable>>& variables = FixtureFor(state).plainVariables;
    const zarn::bench::CopyBuffers buffers(kBlock, 3);
    zarn::bench::RunWarmOrCold(state, state.range(2) != 0, [&] {
        std::memcpy(buffers.Target(), buffers.Source(), kBlock);
        const BYTE* pByte = buffers.Target();
        for (const auto& pVariable : variables) {
            for (LONG& lValue : pVariable->values) lValue = *pByte++;
            if (pVariable->pControl != nullptr)
                pVariable->pControl->ShowValues(pVariable->strName.c_str(), pVariable->values.data(),
                                                static_cast<int>(pVariable->values.size()));
        }
        benchmark::ClobberMemory();
    });
}

// Arguments: mixed sizes (0/1), linked controls (0/1), cold (0/1).
void BM_PollingPass(benchmark::State& state) {
    PassFixture& fixture = FixtureFor(state);
    // Where the answer's copy lands depends on the heap as the benchmarks find it (the fixtures
    // built after this one, what the passes keep, the benchmarks run before): placed now.
    fixture.PlaceFallbackApart();
    const HWND hWnd = fixture.ctrl.GetSafeHwnd();
    zarn::bench::RunWarmOrCold(state, state.range(2) != 0, [&] {
        SendMessageA(hWnd, WM_TIMER, kPollTimerId, 0);
        fixture.processor.requests.pop_back();
    });
    state.counters["variables"] = static_cast<double>(fixture.ctrl.m_mapVariables.GetCount());
    // The passes did the work: the last member holds the block's byte.
    if (fixture.ctrl.GetSingleValue(fixture.shape.names.back().c_str(), 0) != 3) {
        state.SkipWithError("the pass spread nothing");
        return;
    }
    CheckAnswerCopies(state, fixture.CountPassCopies(), fixture.processor.fallback.block->data());
}

void PassArguments(benchmark::internal::Benchmark* pBenchmark, bool bCold) {
    for (int nMixed : {0, 1})
        for (int nLinked : {0, 1}) pBenchmark->Args({nMixed, nLinked, bCold ? 1 : 0});
    Timing(pBenchmark, bCold);
}
BENCHMARK(BM_Baseline_PlainSpread)->Apply([](auto* p) { PassArguments(p, false); });
BENCHMARK(BM_Baseline_PlainSpread)->Apply([](auto* p) { PassArguments(p, true); });
BENCHMARK(BM_PollingPass)->Apply([](auto* p) { PassArguments(p, false); });
BENCHMARK(BM_PollingPass)->Apply([](auto* p) { PassArguments(p, true); });

struct PassCase {
    const char* pszArgs;  // mixed/linked/cold
    const char* pszLabel;
};
const PassCase kCases[] = {
    {"0/0/0", "one-value group, warm"}, {"0/1/0", "one-value group, linked, warm"},
    {"1/0/0", "mixed sizes, warm"},     {"1/1/0", "mixed sizes, linked, warm"},
    {"0/0/1", "one-value group, cold"}, {"0/1/1", "one-value group, linked, cold"},
    {"1/0/1", "mixed sizes, cold"},     {"1/1/1", "mixed sizes, linked, cold"},
};

bool IsLinked(const PassCase& passCase) {
    return passCase.pszArgs[2] == '1';
}

std::string PassName(const PassCase& passCase) {
    return std::string("BM_PollingPass/") + passCase.pszArgs;
}

std::string PlainName(const PassCase& passCase) {
    return std::string("BM_Baseline_PlainSpread/") + passCase.pszArgs;
}

std::string MemcpyName(bool bCold) {
    return bCold ? "BM_Baseline_MemcpyBlock/1" : "BM_Baseline_MemcpyBlock/0";
}

}  // namespace

int main(int argc, char** argv) {
    BuildFixtures();
    std::vector<zarn::bench::RatioTarget> targets;
    for (const PassCase& passCase : kCases) {
        const bool bCold = passCase.pszArgs[4] == '1';
        // A linked pass also calls a host control per variable: its figure is set against the
        // plain spread making the same calls, not held to the copy's budget.
        // A mixed pass without links is held to 20x the copy warm and 8x cold.
        const bool bMixed = passCase.pszArgs[0] == '1' && !IsLinked(passCase);
        const double dMax = !bMixed ? 0 : bCold ? 8.0 : 20.0;
        targets.push_back(
            {PassName(passCase), MemcpyName(bCold), dMax, 0, std::string(passCase.pszLabel) + " / memcpy"});
    }
    for (const PassCase& passCase : kCases)
        targets.push_back({PassName(passCase), PlainName(passCase), 0, 0,
                           std::string(passCase.pszLabel) + " / plain spread"});
    const int nResult = zarn::bench::RunWithRatios(
        argc, argv, "polling pass", targets, [](const zarn::bench::RatioReporter& reporter) {
            zarn::bench::PrintSummarySection(
                "A pass as a share of one core at 20 Hz (budget 1 % of a core without links; a linked pass "
                "adds a host call per variable)");
            for (const PassCase& passCase : kCases) {
                const double dSeconds = reporter.Seconds(PassName(passCase));
                zarn::bench::PrintSummaryFigure(passCase.pszLabel,
                                                dSeconds < 0 ? -1 : dSeconds * kPollingHz * 100, " %",
                                                "pass time x 20 / 1 s", IsLinked(passCase) ? 0 : 1.0);
            }
            zarn::bench::PrintSummarySection("The baselines themselves, in microseconds");
            zarn::bench::PrintSummaryFigure("memcpy of the block, warm",
                                            reporter.Seconds(MemcpyName(false)) * 1e6, " us", "");
            zarn::bench::PrintSummaryFigure("memcpy of the block, cold",
                                            reporter.Seconds(MemcpyName(true)) * 1e6, " us", "");
        });
    for (auto& fixtures : g_fixtures)
        for (auto& pFixture : fixtures) pFixture.reset();
    return nResult;
}
