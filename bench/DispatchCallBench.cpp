// What a late-bound call costs a host over calling the method itself: IDispatch::Invoke of
// GetSingleValue and SetSingleValue on a control of 1 000 variables, names asked in random order,
// against the same work done directly (the BSTR names converted to Windows-1252 text exactly as
// the dispatch surface converts them, then the member function called).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/support/BriefRun.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RealisticNames.h"
#include "control/CZARN_DataManagerCtrl.h"
#include "platform/com/AutomationText.h"
#include "platform/com/Dispatch.h"

namespace {

// Four benchmarks form two pairs, one for reading and one for writing, and within a pair both
// loops walk the same name list from index 0. The baseline converts each BSTR and calls the member
// function, while its partner packs the same arguments into VARIANTs and goes through Invoke. All
// of them share one fixture, which main builds before the benchmarks start, so the control and its
// variables are ready before a timed loop runs. The writing loops change values in that shared
// control but add no variables. RunWithRatios then sets each Invoke time against its baseline.
constexpr std::size_t kVariables = 1000;
// 16 384 draws from 1 000 names, so a name comes up about 16 times on average in one round.
constexpr std::size_t kQueries = 1 << 14;
constexpr DISPID kSetSingleValue = 2;
constexpr DISPID kGetSingleValue = 4;

// Owns one reference to the control's dispatch interface and every BSTR the loops lend out.
struct Fixture {
    CZARN_DataManagerCtrl* pCtrl = nullptr;
    IDispatch* pDispatch = nullptr;
    std::vector<BSTR> names;  // the asked names, in the order they are asked
    BSTR bstrControl = nullptr;

    Fixture() {
        pCtrl = new CZARN_DataManagerCtrl;
        pDispatch = pCtrl->GetIDispatch(TRUE);
        const std::vector<std::string> registered = zarn::bench::MakeRealisticNames(kVariables);
        for (const std::string& strName : registered) pCtrl->AddVariable(strName.c_str());
        // The fixed seed gives the same order of names in every run, so times from separate runs
        // compare like with like.
        std::mt19937_64 random(kVariables);
        for (std::size_t i = 0; i < kQueries; ++i) {
            const std::string& strName = registered[random() % registered.size()];
            // Each entry gets a BSTR of its own, even when its name was drawn before, so the
            // destructor can free every entry exactly once.
            names.push_back(zplat::BstrFromAnsi(strName.c_str()));
        }
        bstrControl = zplat::BstrFromAnsi("meter");
    }
    ~Fixture() {
        for (BSTR bstr : names) SysFreeString(bstr);
        SysFreeString(bstrControl);
        pDispatch->Release();  // the control goes with it
    }
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

// The result must not go through VariantClear, which would free a string the fixture still owns.
VARIANT Text(BSTR bstr) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = bstr;  // borrowed: the fixture frees it
    return v;
}

VARIANT Short(SHORT n) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I2;
    v.iVal = n;
    return v;
}

VARIANT Long(LONG n) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

void BM_Baseline_ConvertAndGet(benchmark::State& state) {
    Fixture& fixture = TheFixture();
    std::size_t i = 0;
    for (auto _ : state) {
        const CString strName = zplat::AnsiFromBstr(fixture.names[i]);
        benchmark::DoNotOptimize(fixture.pCtrl->GetSingleValue(strName, 0));
        if (++i == fixture.names.size()) i = 0;
    }
}

void BM_InvokeGetSingleValue(benchmark::State& state) {
    Fixture& fixture = TheFixture();
    std::size_t i = 0;
    VARIANT result;
    // Starts as VT_EMPTY, so the type check after the loop can tell whether a number was ever
    // stored.
    VariantInit(&result);
    for (auto _ : state) {
        // The variable's name is the first parameter and so sits in args[1]; the index 0 is the
        // second and sits in args[0].
        VARIANT args[2] = {Short(0), Text(fixture.names[i])};  // last to first
        DISPPARAMS params{args, nullptr, 2, 0};
        fixture.pDispatch->Invoke(kGetSingleValue, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr,
                                  nullptr);
        benchmark::DoNotOptimize(result.lVal);
        if (++i == fixture.names.size()) i = 0;
    }
    if (result.vt != VT_I4) state.SkipWithError("GetSingleValue gave no number");
}

void BM_Baseline_ConvertAndSet(benchmark::State& state) {
    Fixture& fixture = TheFixture();
    std::size_t i = 0;
    for (auto _ : state) {
        const CString strControl = zplat::AnsiFromBstr(fixture.bstrControl);
        const CString strName = zplat::AnsiFromBstr(fixture.names[i]);
        // The mask keeps values within 0 to 255: at i = 300 it stores 44.
        fixture.pCtrl->SetSingleValue(strControl, strName, static_cast<LONG>(i & 0xFF), 0);
        if (++i == fixture.names.size()) i = 0;
    }
}

void BM_InvokeSetSingleValue(benchmark::State& state) {
    Fixture& fixture = TheFixture();
    std::size_t i = 0;
    for (auto _ : state) {
        // In parameter order this reads control, name, value, 0, matching the direct call in the
        // baseline.
        VARIANT args[4] = {Short(0), Long(static_cast<LONG>(i & 0xFF)), Text(fixture.names[i]),
                           Text(fixture.bstrControl)};
        DISPPARAMS params{args, nullptr, 4, 0};
        fixture.pDispatch->Invoke(kSetSingleValue, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                                  nullptr);
        if (++i == fixture.names.size()) i = 0;
    }
}

// Applied to all four benchmarks, so both sides of a ratio run under the same repetitions and
// minimum time.
void Repeated(benchmark::internal::Benchmark* pBenchmark) {
    pBenchmark->Repetitions(zarn::bench::RepetitionsToRun(3))->MinTime(zarn::bench::MinSecondsToRun(0.2));
}
BENCHMARK(BM_Baseline_ConvertAndGet)->Apply(Repeated);
BENCHMARK(BM_InvokeGetSingleValue)->Apply(Repeated);
BENCHMARK(BM_Baseline_ConvertAndSet)->Apply(Repeated);
BENCHMARK(BM_InvokeSetSingleValue)->Apply(Repeated);

}  // namespace

int main(int argc, char** argv) {
    TheFixture();
    const std::vector<zarn::bench::RatioTarget> targets = {
        {"BM_InvokeGetSingleValue", "BM_Baseline_ConvertAndGet", 2.0, 1.15,
         "Invoke GetSingleValue / the same conversion and call"},
        {"BM_InvokeSetSingleValue", "BM_Baseline_ConvertAndSet", 2.0, 1.3,
         "Invoke SetSingleValue / the same conversions and call"},
    };
    return zarn::bench::RunWithRatios(argc, argv, "late-bound calls", targets);
}
