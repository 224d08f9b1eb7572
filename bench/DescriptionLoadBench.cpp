// Loading a description with ExtractVariableFromCsvData, the first read of every group included,
// on the easy text (short names, one value each, ascending positions; 1 000 to 1 000 000
// variables) and on realistic text (names like "Ch12_Eq_Band3_Gain" in mixed case, mixed value
// counts, positions in ascending, descending or random order; one 65 535-member group, and
// 1 000 000 variables in groups of 32 to 16 384 members). Baselines on the same text in the same
// run:
//  - a split that only cuts the text into lines and fields with memchr: the least a load can do;
//  - a plain reader: std::getline, a std::stringstream per line, std::toupper over each name,
//    a std::unordered_map<std::string, struct> of the variables and a vector of members per
//    group, and the same first read (each group's block received and spread over its members).
// Also reported: destroying the control (against destroying the plain reader's registry) and the
// heap bytes each holds per one-value variable at 1 000 000 variables.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/support/BriefRun.h"
#include "bench/support/HeapBytes.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RealisticNames.h"
#include "bench/support/ResidentBytes.h"
#include "bench/support/ThreadCpuTime.h"
#include "control/CZARN_DataManagerCtrl.h"
#include "tests/support/FakeCommonTools.h"
#include "tests/support/FakeCommunicationLayer.h"

namespace {

using zarn::bench::HeapBytesInUse;
using zarn::bench::ReleaseFreedMemory;
using zarn::bench::ResidentBytes;

// ---- The texts -------------------------------------------------------------------------------

enum class Order { kAscending, kDescending, kRandom };

// One row drives everything about a case: MakeText builds its text, RegisterAll chooses how often
// it runs, and the summary finds it by pszName. The easy rows set bOneValue too, because the value
// count is drawn at random wherever that flag is false, whatever the names look like.
struct TextCase {
    const char* pszName;  // the benchmarks' argument
    int nVariables;
    bool bRealistic;  // realistic names and mixed value counts; otherwise "Var<n>" and one value
    bool bOneValue;   // one value each even with realistic names
    bool bOneGroup;   // one group of every variable; otherwise groups of mixed sizes
    Order order;
};

// The benchmarks receive an index into this table and the summary looks rows up by name, so
// renaming a row means changing the strings in Targets and PrintExtraFigures as well.
const TextCase kCases[] = {
    {"easy/1000", 1000, false, true, false, Order::kAscending},
    {"easy/10000", 10000, false, true, false, Order::kAscending},
    {"easy/100000", 100000, false, true, false, Order::kAscending},
    {"easy/1000000", 1000000, false, true, false, Order::kAscending},
    {"groups1k/ascending", 1000, true, false, false, Order::kAscending},
    {"groups1k/random", 1000, true, false, false, Order::kRandom},
    {"group65535/ascending", 65535, true, false, true, Order::kAscending},
    {"group65535/descending", 65535, true, false, true, Order::kDescending},
    {"group65535/random", 65535, true, false, true, Order::kRandom},
    {"groups1M/ascending", 1000000, true, false, false, Order::kAscending},
    {"groups1M/descending", 1000000, true, false, false, Order::kDescending},
    {"groups1M/random", 1000000, true, false, false, Order::kRandom},
    {"groups1M/one_value", 1000000, true, true, false, Order::kAscending},
};
constexpr int kLargeCaseIterations = 2;  // a million variables take seconds a load
// The smaller cases run three times and count their fastest run, as the other benchmarks do.
constexpr int kRepetitions = 3;
// The easy text of 1 000 000 variables is above this and is not a large case either, so it keeps
// the library's own choice of iterations and gets no repetitions.
constexpr int kMaxRepeatedVariables = 100000;

// Filled in by MakeText while it writes the variable lines, then used by both loads to make blocks
// of exactly the size that the text promises.
struct GroupLayout {
    std::string strName;
    int nMembers;
    int nBytes;  // the sum of its members' value counts: the block its first read gets
};

struct Text {
    std::string text;
    std::vector<GroupLayout> groups;  // in slot order
};

// Group sizes in members, in turn: from a few dozen values to blocks of most of 64 KiB.
const int kGroupMembers[] = {16384, 4096, 1024, 256, 64, 2048, 512, 128, 8192, 32};
const char* const kFirstGroupNames[] = {"VUMeters", "Preset", "Settings", "PlugIns"};

// Mostly one value, many pairs, some short arrays, a few long ones.
int MixedValueCount(std::mt19937_64& random) {
    // The thresholds are cumulative: 70 draws in 100 give one value, 20 give two, 7 give 4 to 8
    // and 3 give 16 to 32. That averages about 2.2 values, so a group of 16384 members gets a
    // block of roughly 36 700 bytes.
    const auto nDraw = random() % 100;
    if (nDraw < 70) return 1;
    if (nDraw < 90) return 2;
    if (nDraw < 97) return 4 + static_cast<int>(random() % 5);
    return 16 + static_cast<int>(random() % 17);
}

// Cuts the variables into groups, the last one taking what is left, so the sizes add up to
// nVariables exactly. For 1 000 000 realistic variables the ten sizes add up to 32 736, so 30 full
// turns leave 17 920, which become groups of 16384 and 1536: 302 groups in all.
std::vector<int> GroupSizes(const TextCase& textCase) {
    std::vector<int> sizes;
    if (textCase.bOneGroup) return {textCase.nVariables};
    // With one value each, a full easy group has a block of 60000 bytes, so its addresses stay
    // below 65536 and the 16-bit mask in MakeText leaves them as they are. A million variables
    // make 17 groups, the last of 40000.
    const int nPerEasyGroup = 60000;
    // A small registry has groups of the same mix, 64 times smaller (one to 256 members).
    const int nScale = textCase.nVariables < 100000 ? 64 : 1;
    for (int nLeft = textCase.nVariables, i = 0; nLeft > 0; ++i) {
        // The lower bound of one matters at scale 64, where 32 / 64 is 0 and would add a group
        // without members. The remainder by 10 must match the number of entries in kGroupMembers.
        const int nMembers = std::max(1, kGroupMembers[i % 10] / nScale);
        const int nSize = std::min(nLeft, textCase.bRealistic ? nMembers : nPerEasyGroup);
        sizes.push_back(nSize);
        nLeft -= nSize;
    }
    return sizes;
}

// Writes the variables in group and position order first and reorders the finished lines
// afterwards. Each line carries its own group and position, so the order of the lines changes
// nothing about where a variable belongs.
Text MakeText(const TextCase& textCase) {
    // The seed depends on size and order, so a case draws the same value counts on every run. The
    // ascending and descending texts of one size have different seeds, so their value counts
    // differ, not just the order of their lines.
    std::mt19937_64 random(static_cast<std::uint64_t>(textCase.nVariables) * 31 +
                           static_cast<std::uint64_t>(textCase.order));
    std::vector<std::string> names;
    if (textCase.bRealistic)
        names = zarn::bench::MakeRealisticNames(static_cast<std::size_t>(textCase.nVariables));
    const std::vector<int> sizes = GroupSizes(textCase);

    Text result;
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(textCase.nVariables));
    std::string strGroups = ":GROUPS;\n";
    // Runs on across the groups instead of restarting, so each name is used once. The group sizes
    // add up to nVariables, which keeps the index inside names.
    int nVariable = 0;
    for (std::size_t g = 0; g < sizes.size(); ++g) {
        GroupLayout layout{g < 4 ? std::string(kFirstGroupNames[g]) : "Block" + std::to_string(g), sizes[g],
                           0};
        const int nLocation = 1 + static_cast<int>(g % 4);
        for (int nPosition = 0; nPosition < sizes[g]; ++nPosition, ++nVariable) {
            const int nCount = textCase.bOneValue ? 1 : MixedValueCount(random);
            std::string line = textCase.bRealistic ? names[static_cast<std::size_t>(nVariable)]
                                                   : "Var" + std::to_string(nVariable);
            // The fields are name, value count, location, address, group and position. The address
            // is the number of value bytes before this variable in its group, cut to 16 bits:
            // counts of 1, 2 and 1 give addresses 0, 1 and 3, and an offset of 65536 is written as
            // 0.
            line += ';' + std::to_string(nCount) + ';' + std::to_string(nLocation) + ';' +
                    std::to_string(layout.nBytes & 0xFFFF) + ';' + std::to_string(g) + ';' +
                    std::to_string(nPosition) + '\n';
            lines.push_back(std::move(line));
            // Added only after the line is written, since the line needs the offset before this
            // variable. After the last member the sum is the size of the group's block, here
            // without the 16-bit cut.
            layout.nBytes += nCount;
        }
        // The group's record has to wait until its members are done, because its last field is the
        // sum of their value counts. Collecting these records in a string of their own still lets
        // them stand before the variables.
        strGroups += std::to_string(g) + ';' + layout.strName + ';' + std::to_string(nLocation) + ";0;" +
                     std::to_string(layout.nBytes) + '\n';
        result.groups.push_back(std::move(layout));
    }
    if (textCase.order == Order::kDescending) std::reverse(lines.begin(), lines.end());
    if (textCase.order == Order::kRandom) std::shuffle(lines.begin(), lines.end(), random);
    // The groups must come first: PlainRead attaches a variable to its group as soon as it reads
    // the line, and a variable whose group is not there yet is left without one.
    result.text = strGroups + ":VARS;\n";
    for (const std::string& line : lines) result.text += line;
    return result;
}

// Makes a text on first use and keeps it until the program ends. The benchmarks call this before
// their timed loop, so neither the making nor the text's memory enters their figures. References
// stay valid as the cache grows, because a std::map does not move its elements.
const Text& TextOf(int nCase) {
    static std::map<int, std::unique_ptr<Text>> cache;
    std::unique_ptr<Text>& rpText = cache[nCase];
    if (!rpText) rpText = std::make_unique<Text>(MakeText(kCases[nCase]));
    return *rpText;
}

// ---- The baselines ---------------------------------------------------------------------------

void BM_Baseline_SplitLinesAndFields(benchmark::State& state, int nCase) {
    const std::string& text = TextOf(nCase).text;
    for (auto _ : state) {
        std::size_t nFields = 0;
        const char* p = text.data();
        const char* pEnd = p + text.size();
        while (p < pEnd) {
            const char* pLineEnd =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(pEnd - p)));
            // A last line without a newline ends where the text ends.
            if (pLineEnd == nullptr) pLineEnd = pEnd;
            const char* q = p;
            // The inner loop counts a field for each start before the line's end, so nothing is
            // counted after a closing semicolon: \":GROUPS;\" is one field and \"Var0;1;1;0;0;0\"
            // is six.
            while (q < pLineEnd) {
                const char* pSemi =
                    static_cast<const char*>(std::memchr(q, ';', static_cast<std::size_t>(pLineEnd - q)));
                ++nFields;
                if (pSemi == nullptr) break;
                q = pSemi + 1;
            }
            p = pLineEnd + 1;
        }
        // Uses the count, without which the compiler could drop the whole split as work with no
        // effect.
        benchmark::DoNotOptimize(nFields);
    }
}

// The fields a variable of the registry holds, as a plain struct would hold them.
struct PlainVariable {
    std::vector<LONG> values;
    DWORD dwAddress = 0;
    SHORT sLocation = 0;
    SHORT sValueCount = 1;
    SHORT sIndex = 0;
    // Where the variable's first byte lies in its group's block, set during the first read and not
    // taken from the text's address field.
    WORD wGroupOffset = 0;
    void* pCommunicationLayer = nullptr;
    std::vector<std::pair<std::string, void*>> links;
};

struct PlainGroup {
    std::string strName;
    SHORT sLocation = 0;
    DWORD dwAddress = 0;
    DWORD dwSize = 0;
    // These pointers do not own the variables; the map in PlainRegistry does.
    std::vector<PlainVariable*> members;  // at their position; null where there is none
};

// A std::unordered_map keeps its elements in place when it rehashes, which is what lets the groups
// point straight at variables while more are still being added. Keeping the variables in a growing
// vector would leave those pointers dangling.
struct PlainRegistry {
    std::unordered_map<std::string, PlainVariable> variables;
    std::vector<std::unique_ptr<PlainGroup>> groups;  // at their index
};

// Works in two passes: the text fills the registry line by line, then each group's block is spread
// over its members. The second pass has to wait for the whole text, since a member's offset
// depends on the counts of all members before it, and the lines may come in any order.
void PlainRead(const std::string& text, const std::vector<std::vector<BYTE>>& blocks,
               PlainRegistry& registry) {
    std::istringstream input(text);
    std::string line;
    std::string strSection;
    std::vector<std::string> fields;
    while (std::getline(input, line)) {
        if (line.empty() || line.rfind("//", 0) == 0) continue;
        if (line[0] == ':') {
            // For \":GROUPS;\" the semicolon is at 7, so six characters from index 1 are taken:
            // \"GROUPS\". Records under a section with another name are passed over.
            strSection = line.substr(1, line.find(';') - 1);
            continue;
        }
        std::stringstream lineStream(line);
        fields.clear();
        for (std::string field; std::getline(lineStream, field, ';');) fields.push_back(field);
        // A record with too few fields is skipped, which also keeps the indexing below within the
        // vector.
        if (strSection == "GROUPS" && fields.size() >= 5) {
            const auto nIndex = static_cast<std::size_t>(std::atoi(fields[0].c_str()));
            // An index beyond the end leaves empty pointers in the gap, so every later use of a
            // slot checks it for null. A second record with the same index replaces the group
            // along with the members it had.
            if (registry.groups.size() <= nIndex) registry.groups.resize(nIndex + 1);
            auto pGroup = std::make_unique<PlainGroup>();
            pGroup->strName = fields[1];
            pGroup->sLocation = static_cast<SHORT>(std::atoi(fields[2].c_str()));
            pGroup->dwAddress = static_cast<DWORD>(std::atoi(fields[3].c_str()));
            pGroup->dwSize = static_cast<DWORD>(std::atoi(fields[4].c_str()));
            registry.groups[nIndex] = std::move(pGroup);
        } else if (strSection == "VARS" && fields.size() >= 6) {
            // Upper-cased as a user writes it: a copy of the field, std::toupper in place (the
            // names are ASCII, where it agrees with the code-page upper-casing), the key a copy.
            std::string strName = fields[0];
            // The cast to unsigned char is required: std::toupper is undefined for negative values
            // other than EOF, and char may be signed.
            for (char& ch : strName) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            // Makes the entry if the name is new and otherwise returns the existing one. Two names
            // that differ only in case therefore share an entry, and the benchmark's check of the
            // variable count would then fail.
            PlainVariable& variable = registry.variables[strName];
            variable.sValueCount = static_cast<SHORT>(std::atoi(fields[1].c_str()));
            variable.sIndex = static_cast<SHORT>(variable.sValueCount == 1 ? 0 : -1);
            variable.sLocation = static_cast<SHORT>(std::atoi(fields[2].c_str()));
            variable.dwAddress = static_cast<DWORD>(std::atoi(fields[3].c_str())) & 0xFFFF;
            const auto nGroup = static_cast<std::size_t>(std::atoi(fields[4].c_str()));
            const auto nPosition = static_cast<std::size_t>(std::atoi(fields[5].c_str()));
            // The variable stays in the map even without a group; it just gets no values in the
            // first read.
            if (nGroup >= registry.groups.size() || !registry.groups[nGroup]) continue;
            std::vector<PlainVariable*>& members = registry.groups[nGroup]->members;
            // Grows to whatever position arrives, since the order is not fixed. In descending
            // order a group of 4096 members starts with position 4095, which makes 4096 slots at
            // once, all null but the last until their lines are read.
            if (members.size() <= nPosition) members.resize(nPosition + 1);
            members[nPosition] = &variable;
        }
    }
    // The first read: each group's block, received, then spread one byte per value.
    for (std::size_t g = 0; g < registry.groups.size() && g < blocks.size(); ++g) {
        if (!registry.groups[g]) continue;
        // A copy on purpose: it stands for receiving the block, a cost that belongs to the load
        // being compared.
        const std::vector<BYTE> block = blocks[g];
        // Runs through the block as the members take their shares: counts of 1, 2 and 1 start at
        // 0, 1 and 3. An empty position takes no bytes.
        std::size_t nByte = 0;
        for (PlainVariable* pVariable : registry.groups[g]->members) {
            if (pVariable == nullptr) continue;
            pVariable->wGroupOffset = static_cast<WORD>(nByte);
            // A negative count is taken as 0; converted directly to std::size_t it would become a
            // huge size for the resize below.
            const auto nCount = static_cast<std::size_t>(std::max<SHORT>(pVariable->sValueCount, 0));
            if (pVariable->values.size() < nCount) pVariable->values.resize(nCount);
            // Stops at the end of the block, so members beyond a short block keep the zeros that
            // the resize gave them.
            for (std::size_t i = 0; i < nCount && nByte + i < block.size(); ++i)
                pVariable->values[i] = block[nByte + i];
            nByte += nCount;
        }
    }
}

// Every group's first-read block, in slot order, 7 in every byte.
std::vector<std::vector<BYTE>> Blocks(const Text& text) {
    std::vector<std::vector<BYTE>> blocks;
    for (const GroupLayout& group : text.groups)
        blocks.emplace_back(static_cast<std::size_t>(group.nBytes), static_cast<BYTE>(7));
    return blocks;
}

// Times only PlainRead. The memory figures and the destruction are taken while the clock is
// paused, in a fixed order: baselines, load, memory in use, check, then destruction.
void BM_Baseline_PlainReader(benchmark::State& state, int nCase) {
    const Text& text = TextOf(nCase);
    const std::vector<std::vector<BYTE>> blocks = Blocks(text);
    double dBytesPerVariable = 0;
    double dResidentPerVariable = 0;
    double dDestroySeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ReleaseFreedMemory();
        const std::size_t nResidentBefore = ResidentBytes();
        const std::size_t nBefore = HeapBytesInUse();
        // Allocated after the baselines, so the registry object itself counts toward its bytes, as
        // the control object does in BM_LoadDescription.
        auto pRegistry = std::make_unique<PlainRegistry>();
        state.ResumeTiming();
        PlainRead(text.text, blocks, *pRegistry);
        state.PauseTiming();
        // Assigned, not added up, so the counter reports the last iteration. PlainRead has
        // returned by now, so its streams and block copies are gone and only what the registry
        // holds remains.
        dBytesPerVariable = static_cast<double>(HeapBytesInUse() - nBefore) / kCases[nCase].nVariables;
        // Both sides become double before the subtraction, because resident memory can also shrink
        // and an unsigned difference would wrap round to a huge number.
        dResidentPerVariable = (static_cast<double>(ResidentBytes()) - static_cast<double>(nResidentBefore)) /
                               kCases[nCase].nVariables;
        // Has to be read before the reset below; the error itself waits until the clock runs
        // again.
        const bool bComplete =
            pRegistry->variables.size() == static_cast<std::size_t>(kCases[nCase].nVariables);
        const double dStart = zarn::bench::ThreadCpuSeconds();
        pRegistry.reset();
        dDestroySeconds += zarn::bench::ThreadCpuSeconds() - dStart;
        // The clock must be running when the loop is left, because the library stops it itself at
        // the end of the run.
        state.ResumeTiming();
        if (!bComplete) {
            state.SkipWithError("the plain reader left variables out");
            break;
        }
    }
    state.counters["bytes_per_variable"] = dBytesPerVariable;
    state.counters["resident_per_variable"] = dResidentPerVariable;
    // The sum over the iterations in milliseconds, which the library divides by their number: two
    // iterations of 0.15 s each give 300 / 2 = 150 ms.
    state.counters["destroy_ms"] =
        benchmark::Counter(dDestroySeconds * 1000, benchmark::Counter::kAvgIterations);
}

// ---- The control -----------------------------------------------------------------------------

void BM_LoadDescription(benchmark::State& state, int nCase) {
    const Text& text = TextOf(nCase);
    zarn::test::FakeCommonTools tools;
    zarn::test::FakeCommunicationLayer processor;
    // The control finds the fake processor under this name through the tools object it is given.
    // The cast to the base class comes first so that the stored pointer is a CZARN_OleWndEx
    // pointer.
    tools.tools["CommunicationLayer"] = static_cast<CZARN_OleWndEx*>(&processor);
    double dBytesPerVariable = 0;
    double dResidentPerVariable = 0;
    double dDestroySeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Measured from before the blocks the processor will hand over: those are gone once the
        // load has read them, and the difference is the control's own.
        ReleaseFreedMemory();
        const std::size_t nResidentBefore = ResidentBytes();
        const std::size_t nBefore = HeapBytesInUse();
        // One reply per group, in slot order, each as long as the group's members have values.
        // They are queued anew in every iteration because a load uses them up.
        for (const GroupLayout& group : text.groups)
            processor.Script({std::vector<BYTE>(static_cast<std::size_t>(group.nBytes), 7), 0, 1});
        auto* pCtrl = new CZARN_DataManagerCtrl;
        // An integer carries no type, so the pointer must already be the base class's when it is
        // converted; the address of the derived object could be a different one.
        pCtrl->SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
        state.ResumeTiming();
        pCtrl->ExtractVariableFromCsvData(text.text.c_str());
        state.PauseTiming();
        // The load did the work: every variable is there, and every group was read once.
        const bool bComplete = pCtrl->m_mapVariables.GetCount() == kCases[nCase].nVariables &&
                               processor.requests.size() == text.groups.size();
        // Emptied after the check has read the count and before the memory is measured. Left
        // alone, the requests would add up over the iterations: 17 groups would show 34 requests
        // in the second one and the check would fail.
        processor.requests.clear();
        tools.asked.clear();
        dBytesPerVariable = static_cast<double>(HeapBytesInUse() - nBefore) / kCases[nCase].nVariables;
        dResidentPerVariable = (static_cast<double>(ResidentBytes()) - static_cast<double>(nResidentBefore)) /
                               kCases[nCase].nVariables;
        const double dStart = zarn::bench::ThreadCpuSeconds();
        // Destroyed with the clock paused and timed on its own in CPU time, so the load's figure
        // holds no destruction.
        delete pCtrl;
        dDestroySeconds += zarn::bench::ThreadCpuSeconds() - dStart;
        state.ResumeTiming();
        if (!bComplete) {
            state.SkipWithError("the load left variables or groups out");
            break;
        }
    }
    state.counters["bytes_per_variable"] = dBytesPerVariable;
    state.counters["resident_per_variable"] = dResidentPerVariable;
    state.counters["destroy_ms"] =
        benchmark::Counter(dDestroySeconds * 1000, benchmark::Counter::kAvgIterations);
}

// ---- Registration and the summary ------------------------------------------------------------

bool IsLarge(int nCase) {
    // Size alone does not decide: the easy text of the same size is not treated as large.
    return kCases[nCase].bRealistic && kCases[nCase].nVariables >= 1000000;
}

std::string RunName(const char* pszBenchmark, int nCase) {
    return std::string(pszBenchmark) + "/" + kCases[nCase].pszName;
}

// Compares the characters, not the pointers, and stops the program on an unknown name. A misspelt
// case in Targets thus ends the run before any benchmark starts, since main builds the targets
// first.
int CaseIndex(const char* pszName) {
    for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i)
        if (std::strcmp(kCases[i].pszName, pszName) == 0) return i;
    std::abort();
}

void RegisterAll() {
    using Function = void (*)(benchmark::State&, int);
    const std::pair<const char*, Function> kBenchmarks[] = {
        {"BM_Baseline_SplitLinesAndFields", BM_Baseline_SplitLinesAndFields},
        {"BM_Baseline_PlainReader", BM_Baseline_PlainReader},
        {"BM_LoadDescription", BM_LoadDescription},
    };
    for (const auto& [pszBenchmark, function] : kBenchmarks) {
        for (int nCase = 0; nCase < static_cast<int>(std::size(kCases)); ++nCase) {
            // On easy text the plain reader is compared at 1 000 000 variables only, so its three
            // smaller runs are left out. That makes 36 benchmarks from 13 cases and three
            // functions.
            const bool bPlainOnEasy = function == BM_Baseline_PlainReader && !kCases[nCase].bRealistic;
            if (bPlainOnEasy && kCases[nCase].nVariables != 1000000) continue;
            auto* pBenchmark = benchmark::RegisterBenchmark(
                (std::string(pszBenchmark) + "/" + kCases[nCase].pszName).c_str(), function, nCase);
            pBenchmark->Unit(benchmark::kMillisecond);
            // Large cases get a fixed number of iterations and no repetitions; cases of up to 100
            // 000 variables get repetitions and leave the iterations to the library.
            if (IsLarge(nCase)) {
                pBenchmark->Iterations(zarn::bench::IterationsToRun(kLargeCaseIterations));
            } else if (kCases[nCase].nVariables <= kMaxRepeatedVariables) {
                pBenchmark->Repetitions(zarn::bench::RepetitionsToRun(kRepetitions));
            }
        }
    }
}

// Each entry names the measured run first and the one it is divided by second. Both names must
// equal those given in RegisterAll, and both runs must be registered there, as the plain reader is
// for easy text at 1 000 000 only.
std::vector<zarn::bench::RatioTarget> Targets() {
    std::vector<zarn::bench::RatioTarget> targets;
    for (const char* pszSize : {"1000", "10000", "100000", "1000000"}) {
        const int nCase = CaseIndex((std::string("easy/") + pszSize).c_str());
        targets.push_back({RunName("BM_LoadDescription", nCase),
                           RunName("BM_Baseline_SplitLinesAndFields", nCase), 3.0, 0,
                           std::string("easy text, ") + pszSize + " variables / memchr split"});
    }
    for (const char* pszCase :
         {"easy/1000000", "group65535/ascending", "group65535/descending", "group65535/random",
          "groups1M/ascending", "groups1M/descending", "groups1M/random", "groups1M/one_value"}) {
        const int nCase = CaseIndex(pszCase);
        targets.push_back({RunName("BM_LoadDescription", nCase), RunName("BM_Baseline_PlainReader", nCase), 0,
                           0, std::string(pszCase) + " / plain reader"});
    }
    for (const char* pszCase : {"group65535/ascending", "group65535/descending", "group65535/random",
                                "groups1M/ascending", "groups1M/descending", "groups1M/random"}) {
        const int nCase = CaseIndex(pszCase);
        targets.push_back({RunName("BM_LoadDescription", nCase),
                           RunName("BM_Baseline_SplitLinesAndFields", nCase), 0, 0,
                           std::string(pszCase) + " / memchr split"});
    }
    for (const char* pszCase : {"groups1k/ascending", "groups1k/random"}) {
        const int nCase = CaseIndex(pszCase);
        targets.push_back({RunName("BM_LoadDescription", nCase),
                           RunName("BM_Baseline_SplitLinesAndFields", nCase), 0, 0,
                           std::string(pszCase) + " / memchr split"});
        targets.push_back({RunName("BM_LoadDescription", nCase), RunName("BM_Baseline_PlainReader", nCase), 0,
                           0, std::string(pszCase) + " / plain reader"});
    }
    // Here the control is compared with itself: the same number of variables in the same group
    // sizes, with the lines in another order, divided by the ascending case.
    for (const char* pszGroup : {"group65535", "groups1M"}) {
        const std::string strAscending = std::string(pszGroup) + "/ascending";
        for (const char* pszOrder : {"descending", "random"}) {
            const std::string strCase = std::string(pszGroup) + "/" + pszOrder;
            targets.push_back({RunName("BM_LoadDescription", CaseIndex(strCase.c_str())),
                               RunName("BM_LoadDescription", CaseIndex(strAscending.c_str())), 1.3, 0,
                               strCase + " / " + strAscending});
        }
    }
    return targets;
}

// Prints the figures that are not a plain ratio of two runs. Where a run or counter is missing, as
// when only some benchmarks were chosen, -1 is passed in place of the figure, so no quotient of
// unusable values is shown.
void PrintExtraFigures(const zarn::bench::RatioReporter& reporter) {
    using zarn::bench::PrintSummaryFigure;
    const double dSmall = reporter.Ratio(RunName("BM_LoadDescription", CaseIndex("easy/1000")),
                                         RunName("BM_Baseline_SplitLinesAndFields", CaseIndex("easy/1000")));
    const double dLarge =
        reporter.Ratio(RunName("BM_LoadDescription", CaseIndex("easy/1000000")),
                       RunName("BM_Baseline_SplitLinesAndFields", CaseIndex("easy/1000000")));
    zarn::bench::PrintSummarySection("Flatness of the easy text's ratio to the memchr split");
    // A ratio of ratios: if the load takes 2.0 times the split at 1 000 variables and 2.6 times at
    // 1 000 000, this is 1.3, just at the given limit.
    PrintSummaryFigure("ratio at 1 000 000 / ratio at 1 000", dSmall > 0 && dLarge > 0 ? dLarge / dSmall : -1,
                       "x", "", 1.3);

    zarn::bench::PrintSummarySection(
        "Cost per line at 1 000 000 variables / at 1 000, realistic text in groups of mixed sizes");
    for (const char* pszOrder : {"ascending", "random"}) {
        const int nSmall = CaseIndex((std::string("groups1k/") + pszOrder).c_str());
        const int nLarge = CaseIndex((std::string("groups1M/") + pszOrder).c_str());
        // The two cases differ a thousandfold in size, so only time per variable can be compared:
        // 0.0004 s for 1 000 is 400 ns a line, 0.45 s for 1 000 000 is 450 ns, and the figure is
        // 1.125. Group lines are not counted.
        const double dSmallLine =
            reporter.Seconds(RunName("BM_LoadDescription", nSmall)) / kCases[nSmall].nVariables;
        const double dLargeLine =
            reporter.Seconds(RunName("BM_LoadDescription", nLarge)) / kCases[nLarge].nVariables;
        char szNote[96] = "";
        if (dSmallLine > 0 && dLargeLine > 0)
            std::snprintf(szNote, sizeof szNote, "%.0f ns a line at 1 000 000, %.0f ns at 1 000",
                          dLargeLine * 1e9, dSmallLine * 1e9);
        PrintSummaryFigure(std::string("control, ") + pszOrder,
                           dSmallLine > 0 && dLargeLine > 0 ? dLargeLine / dSmallLine : -1, "x", szNote, 1.3);
        const double dSmallPlain =
            reporter.Seconds(RunName("BM_Baseline_PlainReader", nSmall)) / kCases[nSmall].nVariables;
        const double dLargePlain =
            reporter.Seconds(RunName("BM_Baseline_PlainReader", nLarge)) / kCases[nLarge].nVariables;
        PrintSummaryFigure(std::string("plain reader, ") + pszOrder,
                           dSmallPlain > 0 && dLargePlain > 0 ? dLargePlain / dSmallPlain : -1, "x", "");
    }

    zarn::bench::PrintSummarySection("Destroying the registry (CPU time; lower is better)");
    for (const char* pszCase : {"easy/1000000", "group65535/random", "groups1M/ascending", "groups1M/random",
                                "groups1M/one_value"}) {
        const int nCase = CaseIndex(pszCase);
        const double dControl = reporter.Counter(RunName("BM_LoadDescription", nCase), "destroy_ms");
        const double dPlain = reporter.Counter(RunName("BM_Baseline_PlainReader", nCase), "destroy_ms");
        // In milliseconds, to match destroy_ms in the quotient below.
        const double dLoadMs = reporter.Seconds(RunName("BM_LoadDescription", nCase)) * 1000;
        char szTimes[96] = "";
        if (dControl >= 0 && dPlain >= 0)
            std::snprintf(szTimes, sizeof szTimes, "control %.1f ms, plain %.1f ms", dControl, dPlain);
        // A control time of 0 is a valid result, so only a negative one counts as missing; the
        // divisor must be above 0.
        PrintSummaryFigure(std::string(pszCase) + ", control / plain registry",
                           dControl < 0 || dPlain <= 0 ? -1 : dControl / dPlain, "x", szTimes);
        PrintSummaryFigure(std::string(pszCase) + ", control destroy / control load",
                           dControl < 0 || dLoadMs <= 0 ? -1 : dControl / dLoadMs, "x", "");
    }

    zarn::bench::PrintSummarySection(
        "Heap bytes per one-value variable at 1 000 000 variables (lower is better)");
    // The one case where every variable has a single value and a realistic name, so the bytes
    // compare the cost of an entry and not of long value arrays. The groups' own storage is spread
    // over the variables too.
    const int nOneValue = CaseIndex("groups1M/one_value");
    const double dControl = reporter.Counter(RunName("BM_LoadDescription", nOneValue), "bytes_per_variable");
    const double dPlain =
        reporter.Counter(RunName("BM_Baseline_PlainReader", nOneValue), "bytes_per_variable");
    PrintSummaryFigure("control", dControl, " B", "");
    PrintSummaryFigure("plain std::unordered_map registry", dPlain, " B", "");
    PrintSummaryFigure("control / plain", dControl < 0 || dPlain <= 0 ? -1 : dControl / dPlain, "x", "", 1.0);

    zarn::bench::PrintSummarySection(
        "Resident bytes per one-value variable at 1 000 000 variables (/proc/self/statm; lower is better)");
    const double dControlResident =
        reporter.Counter(RunName("BM_LoadDescription", nOneValue), "resident_per_variable");
    const double dPlainResident =
        reporter.Counter(RunName("BM_Baseline_PlainReader", nOneValue), "resident_per_variable");
    PrintSummaryFigure("control", dControlResident, " B", "", 130);
    PrintSummaryFigure("plain std::unordered_map registry", dPlainResident, " B", "");
    PrintSummaryFigure("control / plain",
                       dControlResident < 0 || dPlainResident <= 0 ? -1 : dControlResident / dPlainResident,
                       "x", "");
}

}  // namespace

// The benchmarks must be registered before RunWithRatios runs them. The texts are not made here:
// each is built when the first benchmark that needs it starts.
int main(int argc, char** argv) {
    RegisterAll();
    return zarn::bench::RunWithRatios(argc, argv, "description load", Targets(), PrintExtraFigures);
}
