// The demo host's keeping of a description (CZARN_DemoMemoryMap: the control's reader, then the
// groups and variables as the control's load keeps them) at 20 000 and 80 000 variables with
// realistic names, listed in position order and in random order. It must be linear in the
// records: the figure held to a target is the 80 000 run over the 20 000 run (4 when linear and
// the work stays in the caches; a keeper that looks every name up in a list gives 16). Baselines
// on the same text in the same run:
//  - the reader alone, with a sink that only counts the records: the least the keeping can cost;
//  - a plain keeper over the same reader: a std::unordered_map of the names and a std::map from
//    position to variable per group, then each group's members copied out in position order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "bench/support/RealisticNames.h"
#include "description/CsvDescriptionReader.h"
#include "host/CZARN_DemoMemoryMap.h"

namespace {

constexpr int kSmall = 20000;
constexpr int kLarge = 80000;
constexpr int kGroupMembers = 8192;

struct TextCase {
    const char* pszName;  // the benchmarks' argument
    int nVariables;
    bool bRandomOrder;  // the variable records shuffled; otherwise in position order
};

const TextCase kCases[] = {
    {"ascending/20000", kSmall, false},
    {"ascending/80000", kLarge, false},
    {"random/20000", kSmall, true},
    {"random/80000", kLarge, true},
};

std::string MakeText(const TextCase& textCase) {
    const std::vector<std::string> names =
        zarn::bench::MakeRealisticNames(static_cast<std::size_t>(textCase.nVariables));
    const int nGroups = (textCase.nVariables + kGroupMembers - 1) / kGroupMembers;
    std::string text = ":GROUPS;\n";
    for (int g = 0; g < nGroups; ++g)
        text += std::to_string(g) + ";Group" + std::to_string(g) + ";" + std::to_string(1 + g % 4) + ";0;" +
                std::to_string(kGroupMembers) + "\n";
    std::vector<std::string> lines;
    lines.reserve(names.size());
    for (int i = 0; i < textCase.nVariables; ++i) {
        const int nGroup = i / kGroupMembers;
        const int nPosition = i % kGroupMembers;
        lines.push_back(names[static_cast<std::size_t>(i)] + ";1;" + std::to_string(1 + nGroup % 4) + ";" +
                        std::to_string(nPosition) + ";" + std::to_string(nGroup) + ";" +
                        std::to_string(nPosition) + "\n");
    }
    if (textCase.bRandomOrder) {
        std::mt19937_64 random(static_cast<std::uint64_t>(textCase.nVariables));
        std::shuffle(lines.begin(), lines.end(), random);
    }
    text += ":VARS;\n";
    for (const std::string& line : lines) text += line;
    return text;
}

// Every text is made before the first benchmark runs, in a fixed order.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> made;
        for (const TextCase& textCase : kCases) made.push_back(MakeText(textCase));
        return made;
    }();
    return texts;
}

void Read(const std::string& text, zarn::CsvDescriptionSink& sink) {
    zarn::ReadCsvDescriptionBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), sink);
}

// ---- The baselines ---------------------------------------------------------------------------

struct CountingSink final : zarn::CsvDescriptionSink {
    void OnGroupRecord(const zarn::CsvGroupRecord&) override { ++nGroups; }
    void OnVariableRecord(const zarn::CsvVariableRecord&) override { ++nVariables; }
    std::size_t nGroups = 0;
    std::size_t nVariables = 0;
};

void BM_Baseline_ReaderAlone(benchmark::State& state, int nCase) {
    const std::string& text = Texts()[static_cast<std::size_t>(nCase)];
    for (auto _ : state) {
        CountingSink sink;
        Read(text, sink);
        benchmark::DoNotOptimize(sink.nVariables);
        if (sink.nVariables != static_cast<std::size_t>(kCases[nCase].nVariables)) {
            state.SkipWithError("the reader left records out");
            break;
        }
    }
}

struct PlainKeeper final : zarn::CsvDescriptionSink {
    struct Group {
        ZARN_DemoGroup group;
        std::map<int, std::size_t> byPosition;
    };
    void OnGroupRecord(const zarn::CsvGroupRecord& record) override {
        if (record.lIndex < 0 || record.lIndex > CZARN_DemoMemoryMap::kMaxSlot) return;
        Group& slot = slots[static_cast<int>(record.lIndex)];
        slot = Group{};
        slot.group.nIndex = static_cast<int>(record.lIndex);
        slot.group.strName = record.strName.View();
        slot.group.nLocation = record.sStartLocation;
        slot.group.dwAddress = record.dwStartAddress;
        slot.group.dwSize = record.dwSize;
    }
    void OnVariableRecord(const zarn::CsvVariableRecord& record) override {
        const auto [it, bNew] = byName.try_emplace(std::string(record.strName), variables.size());
        if (bNew) variables.emplace_back().strName = it->first;
        ZARN_DemoVariable& variable = variables[it->second];
        variable.nValues = record.sSize;
        variable.nLocation = record.sLocation;
        variable.nAddress = static_cast<int>(record.dwAddress);
        variable.nGroupIndex = record.lGroupIndex;
        variable.nPosition = record.lPosition;
        const auto slot = slots.find(record.lGroupIndex);
        if (slot == slots.end() || record.lPosition < 0 || record.lPosition > CZARN_DemoMemoryMap::kMaxSlot)
            return;
        slot->second.byPosition[record.lPosition] = it->second;
    }
    std::vector<ZARN_DemoGroup> Groups() {
        std::vector<ZARN_DemoGroup> groups;
        for (auto& [nSlot, slot] : slots) {
            for (const auto& [nPosition, nVariable] : slot.byPosition)
                slot.group.members.push_back(nVariable);
            groups.push_back(std::move(slot.group));
        }
        return groups;
    }
    std::map<int, Group> slots;
    std::unordered_map<std::string, std::size_t> byName;
    std::vector<ZARN_DemoVariable> variables;
};

std::size_t MemberCount(const std::vector<ZARN_DemoGroup>& groups) {
    std::size_t nMembers = 0;
    for (const ZARN_DemoGroup& group : groups) nMembers += group.members.size();
    return nMembers;
}

void BM_Baseline_PlainKeeper(benchmark::State& state, int nCase) {
    const std::string& text = Texts()[static_cast<std::size_t>(nCase)];
    const auto nVariables = static_cast<std::size_t>(kCases[nCase].nVariables);
    for (auto _ : state) {
        PlainKeeper keeper;
        Read(text, keeper);
        const std::vector<ZARN_DemoGroup> groups = keeper.Groups();
        benchmark::DoNotOptimize(groups.data());
        if (keeper.variables.size() != nVariables || MemberCount(groups) != nVariables) {
            state.SkipWithError("the plain keeper left variables out");
            break;
        }
    }
}

// ---- The host --------------------------------------------------------------------------------

void BM_DemoMemoryMap(benchmark::State& state, int nCase) {
    const std::string& text = Texts()[static_cast<std::size_t>(nCase)];
    const auto nVariables = static_cast<std::size_t>(kCases[nCase].nVariables);
    for (auto _ : state) {
        const CZARN_DemoMemoryMap map(text);
        benchmark::DoNotOptimize(map.Groups().data());
        if (map.Variables().size() != nVariables || MemberCount(map.Groups()) != nVariables) {
            state.SkipWithError("the memory map left variables out");
            break;
        }
    }
}

// ---- Registration and the summary ------------------------------------------------------------

std::string RunName(const char* pszBenchmark, const char* pszCase) {
    return std::string(pszBenchmark) + "/" + pszCase;
}

void RegisterAll() {
    using Function = void (*)(benchmark::State&, int);
    const std::pair<const char*, Function> kBenchmarks[] = {
        {"BM_Baseline_ReaderAlone", BM_Baseline_ReaderAlone},
        {"BM_Baseline_PlainKeeper", BM_Baseline_PlainKeeper},
        {"BM_DemoMemoryMap", BM_DemoMemoryMap},
    };
    for (const auto& [pszBenchmark, function] : kBenchmarks) {
        for (int nCase = 0; nCase < static_cast<int>(std::size(kCases)); ++nCase) {
            benchmark::RegisterBenchmark(RunName(pszBenchmark, kCases[nCase].pszName).c_str(), function,
                                         nCase)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(3);
        }
    }
}

std::vector<zarn::bench::RatioTarget> Targets() {
    std::vector<zarn::bench::RatioTarget> targets;
    for (const char* pszOrder : {"ascending", "random"}) {
        const std::string strSmall = std::string(pszOrder) + "/20000";
        const std::string strLarge = std::string(pszOrder) + "/80000";
        // Linear is 4 and a name looked up in a list 16; above 4 is the 80 000 variables' tables
        // (about 13 MB) outgrowing the processor's caches, which the plain keeper shows as well.
        targets.push_back({RunName("BM_DemoMemoryMap", strLarge.c_str()),
                           RunName("BM_DemoMemoryMap", strSmall.c_str()), 6.0, 4.0,
                           std::string(pszOrder) + ": memory map, 80 000 / 20 000"});
        targets.push_back({RunName("BM_Baseline_PlainKeeper", strLarge.c_str()),
                           RunName("BM_Baseline_PlainKeeper", strSmall.c_str()), 0, 0,
                           std::string(pszOrder) + ": plain keeper, 80 000 / 20 000"});
        targets.push_back({RunName("BM_Baseline_ReaderAlone", strLarge.c_str()),
                           RunName("BM_Baseline_ReaderAlone", strSmall.c_str()), 0, 0,
                           std::string(pszOrder) + ": reader alone, 80 000 / 20 000"});
        for (const std::string& strCase : {strSmall, strLarge}) {
            targets.push_back({RunName("BM_DemoMemoryMap", strCase.c_str()),
                               RunName("BM_Baseline_PlainKeeper", strCase.c_str()), 1.0, 0,
                               strCase + ": memory map / plain keeper"});
            targets.push_back({RunName("BM_DemoMemoryMap", strCase.c_str()),
                               RunName("BM_Baseline_ReaderAlone", strCase.c_str()), 0, 0,
                               strCase + ": memory map / reader alone"});
        }
    }
    return targets;
}

}  // namespace

int main(int argc, char** argv) {
    Texts();
    RegisterAll();
    return zarn::bench::RunWithRatios(argc, argv, "the demo host's memory map", Targets());
}
