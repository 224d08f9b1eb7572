// The control idling as a host runs it: its window created, the real clock, the platform's own
// message loop, polling a "VUMeters" group of 256 or 65 535 one-value variables for a while
// (30 s, 1 s in a brief run, or ZARN_IDLE_SECONDS). Figures: the CPU time of the loop's thread as a share of
// one core, and the reads achieved ("GetData" calls the fake processor counts) against the 20 per second
// expected once the start timer has run out. The baseline, on its own thread over the same time: a plain
// thread that sleeps until each 50 ms tick and does the same work on the same data (receives the block into a
// fairly placed buffer and spreads it over plain variables).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BriefRun.h"
#include "bench/support/CopyBuffers.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RealisticNames.h"
#include "bench/support/ThreadCpuTime.h"
#include "control/CZARN_DataManagerCtrl.h"
#include "control/DataManagerTimers.h"
#include "platform/loop/MessageLoop.h"
#include "tests/support/FakeCommonTools.h"
#include "tests/support/FakeCommunicationLayer.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr double kDefaultSeconds = 30;

double IdleSeconds() {
    const char* pszValue = std::getenv("ZARN_IDLE_SECONDS");
    if (pszValue == nullptr || *pszValue == '\0') return zarn::bench::IsBriefRun() ? 1 : kDefaultSeconds;
    const double dSeconds = std::atof(pszValue);
    return dSeconds >= 1 ? dSeconds : 1;
}

double SecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// Polling reads expected in that many seconds after a load: the start timer runs out after
// 500 ms and sets the polling timer, whose first expiry comes a period later; then one a period.
double ExpectedReads(double dSeconds) {
    const double dPolling = dSeconds - kStartAfterLoadMs / 1000.0;
    return dPolling <= 0 ? 0 : std::floor(dPolling * 1000.0 / kPollPeriodMs + 1e-6);
}

std::string MakeDescription(const std::vector<std::string>& names) {
    std::string text = ":GROUPS;\n0;VUMeters;1;0;" + std::to_string(names.size()) + "\n:VARS;\n";
    for (std::size_t i = 0; i < names.size(); ++i) text += names[i] + ";1;1;0;0;" + std::to_string(i) + "\n";
    return text;
}

// The plain timer thread: what it cost and what it did.
struct PlainRun {
    double dCpuSeconds = 0;
    double dWallSeconds = 0;
    int nReads = 0;
};

void RunPlainTimer(std::size_t nVariables, double dSeconds, PlainRun& run) {
    const zarn::bench::CopyBuffers buffers(nVariables, 3);
    std::vector<std::vector<LONG>> variables(nVariables, std::vector<LONG>(1));
    const auto start = SteadyClock::now();
    const auto end =
        start + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(dSeconds));
    const double dCpuStart = zarn::bench::ThreadCpuSeconds();
    auto next = start + std::chrono::milliseconds(kStartAfterLoadMs + kPollPeriodMs);
    while (next <= end) {
        std::this_thread::sleep_until(next);
        std::memcpy(buffers.Target(), buffers.Source(), nVariables);
        const BYTE* pByte = buffers.Target();
        for (auto& values : variables) values[0] = *pByte++;
        benchmark::ClobberMemory();
        ++run.nReads;
        next += std::chrono::milliseconds(kPollPeriodMs);
    }
    std::this_thread::sleep_until(end);
    run.dCpuSeconds = zarn::bench::ThreadCpuSeconds() - dCpuStart;
    run.dWallSeconds = SecondsSince(start);
}

// Argument: the group's size in bytes, one variable per byte.
void BM_IdlePolling(benchmark::State& state) {
    const auto nVariables = static_cast<std::size_t>(state.range(0));
    const double dSeconds = IdleSeconds();
    const std::string text = MakeDescription(zarn::bench::MakeRealisticNames(nVariables));
    for (auto _ : state) {
        zarn::test::FakeCommonTools tools;
        zarn::test::FakeCommunicationLayer processor;
        processor.fallback = {std::vector<BYTE>(nVariables, 3), 0, 1};
        tools.tools["CommunicationLayer"] = static_cast<CZARN_OleWndEx*>(&processor);
        CZARN_DataManagerCtrl ctrl;
        ctrl.CreateControlWindow();
        ctrl.SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
        ctrl.ExtractVariableFromCsvData(text.c_str());  // the first read, then the start timer
        processor.requests.clear();

        PlainRun plain;
        std::thread plainThread(RunPlainTimer, nVariables, dSeconds, std::ref(plain));
        const auto start = SteadyClock::now();
        const double dCpuStart = zarn::bench::ThreadCpuSeconds();
        zplat::RunUntil([] { return false; }, std::chrono::milliseconds(std::llround(dSeconds * 1000)));
        const double dCpu = zarn::bench::ThreadCpuSeconds() - dCpuStart;
        const double dWall = SecondsSince(start);
        plainThread.join();

        state.SetIterationTime(dWall);
        const double dExpected = ExpectedReads(dSeconds);
        state.counters["cpu_share_pct"] = dCpu / dWall * 100;
        state.counters["reads"] = static_cast<double>(processor.requests.size());
        state.counters["expected_reads"] = dExpected;
        state.counters["reads_achieved"] =
            dExpected > 0 ? static_cast<double>(processor.requests.size()) / dExpected : 0;
        state.counters["plain_cpu_share_pct"] = plain.dCpuSeconds / plain.dWallSeconds * 100;
        state.counters["plain_reads"] = plain.nReads;
    }
}
BENCHMARK(BM_IdlePolling)->Arg(256)->Arg(65535)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

const char* const kSizes[] = {"256", "65535"};

std::string RunName(const char* pszSize) {
    return std::string("BM_IdlePolling/") + pszSize;
}

}  // namespace

int main(int argc, char** argv) {
    std::printf("Idle polling for %.0f s per group (ZARN_IDLE_SECONDS sets it)\n", IdleSeconds());
    return zarn::bench::RunWithRatios(
        argc, argv, "idle polling on the real clock", {}, [](const zarn::bench::RatioReporter& reporter) {
            using zarn::bench::PrintSummaryFigure;
            zarn::bench::PrintSummarySection(
                "CPU time of the loop's thread as a share of one core (budget 1 %)");
            for (const char* pszSize : kSizes) {
                const std::string strName = RunName(pszSize);
                PrintSummaryFigure(std::string("control, ") + pszSize + "-byte group",
                                   reporter.Counter(strName, "cpu_share_pct"), " %", "thread CPU / wall time",
                                   1.0);
                PrintSummaryFigure(std::string("plain timer thread, ") + pszSize + "-byte group",
                                   reporter.Counter(strName, "plain_cpu_share_pct"), " %",
                                   "thread CPU / wall time");
                const double dControl = reporter.Counter(strName, "cpu_share_pct");
                const double dPlain = reporter.Counter(strName, "plain_cpu_share_pct");
                PrintSummaryFigure(std::string("control / plain, ") + pszSize + "-byte group",
                                   dControl < 0 || dPlain <= 0 ? -1 : dControl / dPlain, "x",
                                   "plain timer thread");
            }
            zarn::bench::PrintSummarySection(
                "Reads achieved against expected (20 per second after the start timer)");
            for (const char* pszSize : kSizes) {
                const std::string strName = RunName(pszSize);
                const double dReads = reporter.Counter(strName, "reads");
                const double dExpected = reporter.Counter(strName, "expected_reads");
                zarn::bench::PrintSummaryFigureAtLeast(std::string("control, ") + pszSize + "-byte group",
                                                       reporter.Counter(strName, "reads_achieved"), "x",
                                                       std::to_string(static_cast<long>(dReads)) + " of " +
                                                           std::to_string(static_cast<long>(dExpected)),
                                                       0.95);
                const double dPlainReads = reporter.Counter(strName, "plain_reads");
                PrintSummaryFigure(std::string("plain timer thread, ") + pszSize + "-byte group",
                                   dExpected > 0 && dPlainReads >= 0 ? dPlainReads / dExpected : -1, "x",
                                   std::to_string(static_cast<long>(dPlainReads)) + " of " +
                                       std::to_string(static_cast<long>(dExpected)));
            }
        });
}
