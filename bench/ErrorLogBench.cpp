// The error log's cost to a caller. SetSingleValue writes a trace line on every call and
// GetSingleValue writes none; both run on the same control and the same variable, with the log
// open to a file in a fresh temporary folder and with no log open. The cost of one entry is
// also set against the two plain ways to store a line: appending it to a string under a mutex
// and writing the string out past 8 KiB, and writing the line to the file at once. The log's
// own thread writes the file: times are the calling thread's CPU time, except in the rows
// marked all_threads, which count every thread of the process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "bench/support/BriefRun.h"
#include "bench/support/RatioReporter.h"
#include "control/CZARN_DataManagerCtrl.h"
#include "outside/ZARN_ErrorHandling.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// Each benchmark runs this often and the fastest run counts: the machine's noise only slows.
constexpr int kRepeats = 5;
constexpr const char* kVariable = "PresetVolume_Left3";  // 18 bytes, mixed case
constexpr const char* kControl = "FaderLeft";
constexpr const char* kTrace = "CZARN_DataManagerCtrl::SetSingleValue";
// The line the log writes for kTrace, time stamp and level included.
constexpr std::string_view kLine = "2024-05-17 14:03:27.512 0 CZARN_DataManagerCtrl::SetSingleValue\n";

// A temporary folder for the log file, removed at the end of the run.
class LogFolder {
public:
    fs::path File(const char* pszName) const { return m_folder.Path() / pszName; }

private:
    zarn_test::ScratchFolder m_folder{"zarn-log-bench"};
};

LogFolder& Folder() {
    static LogFolder folder;
    return folder;
}

// Opens the log for the benchmark's runs when bOpen, closes it otherwise and at the end.
class LogScope {
public:
    explicit LogScope(bool bOpen) {
        if (bOpen) {
            m_bOpen = _AfxZARNErrorHandlingInitialise(Folder().File("ZARN_ErrorHandling.log").c_str());
        } else {
            _AfxZARNErrorHandlingUnInitialise();
        }
    }
    ~LogScope() { _AfxZARNErrorHandlingUnInitialise(); }
    LogScope(const LogScope&) = delete;
    LogScope& operator=(const LogScope&) = delete;

    bool IsOpen() const { return m_bOpen; }

private:
    bool m_bOpen = false;
};

// Argument: the log open (1) or not (0).
void BM_GetSingleValue(benchmark::State& state) {
    const LogScope log(state.range(0) != 0);
    CZARN_DataManagerCtrl ctrl;
    ctrl.AddVariable(kVariable);
    ctrl.SetSingleValue(kControl, kVariable, 7, 0);
    for (auto _ : state) benchmark::DoNotOptimize(ctrl.GetSingleValue(kVariable, 0));
}
BENCHMARK(BM_GetSingleValue)
    ->ArgName("log")
    ->Arg(0)
    ->Arg(1)
    ->Repetitions(zarn::bench::RepetitionsToRun(kRepeats));

void BM_SetSingleValue(benchmark::State& state) {
    const LogScope log(state.range(0) != 0);
    if (state.range(0) != 0 && !log.IsOpen()) state.SkipWithError("the log did not open");
    CZARN_DataManagerCtrl ctrl;
    ctrl.AddVariable(kVariable);
    LONG lValue = 0;
    for (auto _ : state) ctrl.SetSingleValue(kControl, kVariable, ++lValue, 0);
    benchmark::DoNotOptimize(ctrl.GetSingleValue(kVariable, 0));
}
BENCHMARK(BM_SetSingleValue)
    ->ArgName("log")
    ->Arg(0)
    ->Arg(1)
    ->Repetitions(zarn::bench::RepetitionsToRun(kRepeats));
BENCHMARK(BM_SetSingleValue)
    ->Name("BM_SetSingleValue/all_threads")
    ->ArgName("log")
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Repetitions(zarn::bench::RepetitionsToRun(kRepeats));

// One trace entry with the log open.
void BM_AddErrorMsg(benchmark::State& state) {
    const LogScope log(true);
    if (!log.IsOpen()) state.SkipWithError("the log did not open");
    for (auto _ : state) benchmark::DoNotOptimize(_AfxZARNErrorHandlingAddErrorMsg(0, kTrace));
}
BENCHMARK(BM_AddErrorMsg)->Repetitions(zarn::bench::RepetitionsToRun(kRepeats));
BENCHMARK(BM_AddErrorMsg)
    ->Name("BM_AddErrorMsg/all_threads")
    ->MeasureProcessCPUTime()
    ->Repetitions(zarn::bench::RepetitionsToRun(kRepeats));

// The finished line appended to a string under a mutex, the string written out past 8 KiB.
void BM_Baseline_BufferedAppend(benchmark::State& state) {
    const int fd =
        ::open(Folder().File("buffered.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_TRUNC, 0666);
    if (fd < 0) state.SkipWithError("the file did not open");
    std::mutex mutex;
    std::string buffer;
    for (auto _ : state) {
        std::lock_guard lock(mutex);
        buffer.append(kLine);
        if (buffer.size() > 8 * 1024) {
            benchmark::DoNotOptimize(::write(fd, buffer.data(), buffer.size()));
            buffer.clear();
        }
    }
    if (fd >= 0) ::close(fd);
}
BENCHMARK(BM_Baseline_BufferedAppend)->Repetitions(zarn::bench::RepetitionsToRun(kRepeats));

// The finished line written to the file at once, as a log without a buffer would.
void BM_Baseline_WriteThrough(benchmark::State& state) {
    const int fd = ::open(Folder().File("direct.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_TRUNC, 0666);
    if (fd < 0) state.SkipWithError("the file did not open");
    unsigned nLines = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(::write(fd, kLine.data(), kLine.size()));
        // The file is kept small, as rotation keeps the log's.
        if (++nLines % 16384 == 0) benchmark::DoNotOptimize(::ftruncate(fd, 0));
    }
    if (fd >= 0) ::close(fd);
}
BENCHMARK(BM_Baseline_WriteThrough)->Repetitions(zarn::bench::RepetitionsToRun(kRepeats));

}  // namespace

int main(int argc, char** argv) {
    return zarn::bench::RunWithRatios(
        argc, argv, "error log",
        {
            {"BM_SetSingleValue/log:1", "BM_GetSingleValue/log:1", 2.0, 0,
             "SetSingleValue / GetSingleValue, log open"},
            {"BM_SetSingleValue/log:0", "BM_GetSingleValue/log:0", 2.0, 0,
             "SetSingleValue / GetSingleValue, no log"},
            {"BM_SetSingleValue/all_threads/log:1", "BM_GetSingleValue/log:1", 0, 0,
             "SetSingleValue (all threads) / GetSingleValue, log open"},
            {"BM_AddErrorMsg", "BM_Baseline_BufferedAppend", 0, 0, "one entry / buffered append"},
            {"BM_AddErrorMsg/all_threads", "BM_Baseline_BufferedAppend", 0, 0,
             "one entry (all threads) / buffered append"},
            {"BM_Baseline_WriteThrough", "BM_AddErrorMsg/all_threads", 0, 0,
             "write-through entry / one entry (all threads)"},
        });
}
