// One refresh of the variable viewer (its 100 ms tick over rows that exist), warm and with cold
// caches, for groups of many one-value variables and of few many-value ones, against a plain
// refresh doing the same work on the same data: each variable, held as a plain struct with a
// std::vector of values, has its values written with "%ld " one after the other and its text
// stored in its row's cell. The held group is also refreshed with every value changed since the
// refresh before (the change made outside the timed part), so that every cell gets a new text.
// The summary also gives a refresh as a share of one core at 10 Hz.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BriefRun.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RealisticNames.h"
#include "bench/support/WarmOrCold.h"
#include "control/CZARN_DataManagerCtrl.h"
#include "outside/CZARN_Data.h"
#include "platform/dialogs/DialogDriver.h"
#include "tests/support/FakeCommonTools.h"
#include "tests/support/FakeCommunicationLayer.h"
#include "ui/CVariableDlg.h"
#include "ui/ViewerTemplate.h"

namespace {

constexpr int kRefreshHz = 10;
constexpr int kColdIterations = 50;
constexpr int kChangedIterations = 200;
constexpr int kRepetitions = 3;
constexpr double kWarmMinSeconds = 0.2;

struct Shape {
    const char* pszLabel;
    int nVariables;
    int nValues;
};
constexpr Shape kShapes[] = {
    {"1 000 variables of 1 value", 1000, 1},   {"20 000 variables of 1 value", 20000, 1},
    {"100 variables of 300 values", 100, 300}, {"1 variable of 30 000 values", 1, 30000},
    {"10 000 variables of 1 value", 10000, 1},
};
// The refresh of 10 000 one-value variables is held to this ratio to the plain refresh, warm.
constexpr int kHeldShape = 4;
constexpr double kHeldRatio = 1.5;

// Values as a processor gives them: bytes, with a few larger numbers mixed in.
LONG ValueAt(int nVariable, int nValue) {
    const int n = nVariable * 31 + nValue * 7;
    return n % 10 == 0 ? -n * 1000 : n % 256;
}

struct PlainVariable {
    std::string strName;
    std::vector<LONG> values;
};

// The control with its viewer showing the group, and the same variables as plain structs.
struct RefreshFixture {
    explicit RefreshFixture(const Shape& shape) {
        const std::vector<std::string> names =
            zarn::bench::MakeRealisticNames(static_cast<std::size_t>(shape.nVariables));
        std::string text =
            ":GROUPS;\n0;VUMeters;1;0;" + std::to_string(shape.nVariables * shape.nValues) + "\n:VARS;\n";
        for (int i = 0; i < shape.nVariables; ++i)
            text += names[static_cast<std::size_t>(i)] + ";" + std::to_string(shape.nValues) + ";1;0;0;" +
                    std::to_string(i) + "\n";
        tools.tools["CommunicationLayer"] = static_cast<CZARN_OleWndEx*>(&processor);
        tools.information["DEBUG"] = "DEBUG";
        ctrl.CreateControlWindow();
        ctrl.SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
        ctrl.ExtractVariableFromCsvData(text.c_str());
        ctrl.KillTimer(8888);  // no polling: the values stay as set here

        for (int i = 0; i < shape.nVariables; ++i) {
            auto plain = std::make_unique<PlainVariable>();
            plain->strName = names[static_cast<std::size_t>(i)];
            for (int j = 0; j < shape.nValues; ++j) plain->values.push_back(ValueAt(i, j));
            CString strKey(plain->strName.c_str());
            strKey.MakeUpper();  // the registry keeps names upper-cased
            CObject* pFound = nullptr;
            auto* pData =
                ctrl.m_mapVariables.Lookup(strKey, pFound) ? static_cast<CZARN_Data*>(pFound) : nullptr;
            if (pData != nullptr) pData->SetValues(plain->values.data(), shape.nValues, 0);
            data.push_back(pData);
            cells.emplace_back();
            plainVariables.push_back(std::move(plain));
        }
        zplat::DialogDriver driver(*ctrl.m_pVariableDlg);
        driver.SelectEntry(IDC_GROUP_COMBO, 0);  // builds the rows
    }

    // Every value one more than it was, or back: the variables and their plain twins alike.
    void ChangeValues() {
        nShift = 1 - nShift;
        for (std::size_t i = 0; i < plainVariables.size(); ++i) {
            std::vector<LONG>& values = plainVariables[i]->values;
            for (std::size_t j = 0; j < values.size(); ++j)
                values[j] = ValueAt(static_cast<int>(i), static_cast<int>(j)) + nShift;
            if (data[i] != nullptr) data[i]->SetValues(values.data(), static_cast<int>(values.size()), 0);
        }
    }

    zarn::test::FakeCommonTools tools;
    zarn::test::FakeCommunicationLayer processor;
    CZARN_DataManagerCtrl ctrl;
    std::vector<std::unique_ptr<PlainVariable>> plainVariables;
    std::vector<std::string> cells;
    std::vector<CZARN_Data*> data;  // the variable of each plain one
    LONG nShift = 0;
};

std::vector<std::unique_ptr<RefreshFixture>> g_fixtures;

// The plain refresh's text of a variable.
std::string PlainText(const PlainVariable& variable) {
    std::string strValues;
    char achPiece[16];
    for (LONG lValue : variable.values) {
        const int nLength = std::snprintf(achPiece, sizeof achPiece, "%ld ", static_cast<long>(lValue));
        strValues.append(achPiece, static_cast<std::size_t>(nLength));
    }
    return strValues;
}

std::string WithoutTrailingSpaces(std::string str) {
    while (!str.empty() && str.back() == ' ') str.pop_back();
    return str;
}

// Runs the refresh warm or cold, or (changed) warm with every value changed before each one.
template <class Work>
void RunRefresh(benchmark::State& state, RefreshFixture& fixture, Work work) {
    if (state.range(2) == 0) {
        zarn::bench::RunWarmOrCold(state, state.range(1) != 0, work);
        return;
    }
    for (auto _ : state) {
        fixture.ChangeValues();
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

// Arguments: shape index, cold (0/1), every value changed before each refresh (0/1).
void BM_ViewerRefresh(benchmark::State& state) {
    RefreshFixture& fixture = *g_fixtures[static_cast<std::size_t>(state.range(0))];
    RunRefresh(state, fixture, [&] { fixture.ctrl.m_pVariableDlg->RefreshList(); });
    // The refresh showed the same text as the plain one writes (the last row's Value cell).
    const int nLast = static_cast<int>(fixture.plainVariables.size()) - 1;
    const CString strShown = fixture.ctrl.m_pVariableDlg->m_lcVariables.GetItemText(nLast, 1);
    if (WithoutTrailingSpaces(std::string(strShown.View())) !=
        WithoutTrailingSpaces(PlainText(*fixture.plainVariables.back())))
        state.SkipWithError("the viewer's last row does not show the plain refresh's text");
}

void BM_Baseline_PlainRefresh(benchmark::State& state) {
    RefreshFixture& fixture = *g_fixtures[static_cast<std::size_t>(state.range(0))];
    RunRefresh(state, fixture, [&] {
        // The text is copied into the cell, as a list view copies the text it is given.
        for (std::size_t i = 0; i < fixture.plainVariables.size(); ++i) {
            const std::string strValues = PlainText(*fixture.plainVariables[i]);
            fixture.cells[i] = strValues;
        }
        benchmark::DoNotOptimize(fixture.cells.data());
        benchmark::ClobberMemory();
    });
}

// The runs: every shape warm and cold, values unchanged; the held shape also with changed values.
struct Run {
    int nShape;
    int nCold;
    int nChanged;
};

std::vector<Run> Runs() {
    std::vector<Run> runs;
    for (int nShape = 0; nShape < static_cast<int>(std::size(kShapes)); ++nShape)
        for (int nCold : {0, 1}) runs.push_back({nShape, nCold, 0});
    runs.push_back({kHeldShape, 0, 1});
    return runs;
}

void Register() {
    for (const Run& run : Runs())
        for (auto* pFunction : {&BM_ViewerRefresh, &BM_Baseline_PlainRefresh}) {
            auto* pBenchmark = benchmark::RegisterBenchmark(
                pFunction == &BM_ViewerRefresh ? "BM_ViewerRefresh" : "BM_Baseline_PlainRefresh", pFunction);
            pBenchmark->Args({run.nShape, run.nCold, run.nChanged})
                ->Unit(benchmark::kMicrosecond)
                ->Repetitions(zarn::bench::RepetitionsToRun(kRepetitions));
            if (run.nCold != 0)
                pBenchmark->UseManualTime()->Iterations(zarn::bench::IterationsToRun(kColdIterations));
            else if (run.nChanged != 0)
                pBenchmark->UseManualTime()->Iterations(zarn::bench::IterationsToRun(kChangedIterations));
            else
                pBenchmark->MinTime(zarn::bench::MinSecondsToRun(kWarmMinSeconds));
        }
}

std::string Name(const char* pszFunction, const Run& run) {
    return std::string(pszFunction) + "/" + std::to_string(run.nShape) + "/" + std::to_string(run.nCold) +
           "/" + std::to_string(run.nChanged);
}

}  // namespace

int main(int argc, char** argv) {
    for (const Shape& shape : kShapes) g_fixtures.push_back(std::make_unique<RefreshFixture>(shape));
    Register();
    std::vector<zarn::bench::RatioTarget> targets;
    for (const Run& run : Runs())
        targets.push_back({Name("BM_ViewerRefresh", run), Name("BM_Baseline_PlainRefresh", run),
                           run.nShape == kHeldShape && run.nCold == 0 && run.nChanged == 0 ? kHeldRatio : 0,
                           0,
                           std::string(kShapes[run.nShape].pszLabel) + (run.nCold ? ", cold" : ", warm") +
                               (run.nChanged ? ", values changed" : "") + " / plain refresh"});
    const int nResult = zarn::bench::RunWithRatios(
        argc, argv, "viewer refresh", targets, [](const zarn::bench::RatioReporter& reporter) {
            zarn::bench::PrintSummarySection("A refresh as a share of one core at 10 Hz, warm");
            for (int nShape = 0; nShape < static_cast<int>(std::size(kShapes)); ++nShape) {
                const double dSeconds = reporter.Seconds(Name("BM_ViewerRefresh", {nShape, 0, 0}));
                zarn::bench::PrintSummaryFigure(kShapes[nShape].pszLabel,
                                                dSeconds < 0 ? -1 : dSeconds * kRefreshHz * 100, " %",
                                                "refresh time x 10 / 1 s");
            }
        });
    g_fixtures.clear();
    return nResult;
}
