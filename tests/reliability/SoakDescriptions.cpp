/*
 * Builds the fixed descriptions as records and renders each one's text from those same records, so
 * the model and the control get the same content. The helpers make the variable lists that the
 * mixer and the regrouped description share, taking the group number where it differs between
 * them. Each description is built on first use and lives until the program ends, so references and
 * pointers to it stay good.
 */
#include "tests/reliability/SoakDescriptions.h"

#include <set>

namespace zarn::test {
namespace {

// Fields are joined by semicolons in the order of the record's members: the first mixer group
// becomes 0;VUMeters;1;4096;16. Without group records the :GROUPS; heading is left out too.
std::string Render(const SoakDescription& d) {
    std::string strText = "// ";
    strText += d.pszName;
    strText += "\r\n";
    if (!d.groups.empty()) {
        strText += ":GROUPS;\r\n";
        for (const SoakGroupRecord& g : d.groups)
            strText += std::to_string(g.nIndex) + ";" + g.pszName + ";" + std::to_string(g.nLocation) + ";" +
                       std::to_string(g.nAddress) + ";" + std::to_string(g.nSize) + "\r\n";
        strText += "\r\n";
    }
    strText += ":VARS;\r\n";
    for (const SoakVariableRecord& v : d.variables)
        strText += std::string(v.pszName) + ";" + std::to_string(v.nSize) + ";" +
                   std::to_string(v.nLocation) + ";" + std::to_string(v.nAddress) + ";" +
                   std::to_string(v.nGroup) + ";" + std::to_string(v.nPosition) + "\r\n";
    return strText;
}

// The callers leave the text empty, and it is filled here once the records are complete.
SoakDescription Finished(SoakDescription d) {
    d.strText = Render(d);
    return d;
}

// Each meter takes two bytes from 4096 on, so the eighth lies at 4110. There are ten names, so
// nCount must not exceed 10.
std::vector<SoakVariableRecord> Meters(int nCount, int nGroup) {
    static const char* const apszNames[] = {"INPUT1_METER", "INPUT2_METER", "INPUT3_METER", "INPUT4_METER",
                                            "INPUT5_METER", "INPUT6_METER", "INPUT7_METER", "INPUT8_METER",
                                            "INPUT9_METER", "INPUT10_METER"};
    std::vector<SoakVariableRecord> meters;
    for (int i = 0; i < nCount; ++i) meters.push_back({apszNames[i], 2, 1, 4096 + 2 * i, nGroup, i});
    return meters;
}

std::vector<SoakVariableRecord> PlugIns(int nGroup) {
    // Eight single bytes in a row, in position order, which fill the group's size of 8.
    return {{"SLOT1_PLUGIN", 1, 1, 8192, nGroup, 0}, {"SLOT1_BYPASS", 1, 1, 8193, nGroup, 1},
            {"SLOT2_PLUGIN", 1, 1, 8194, nGroup, 2}, {"SLOT2_BYPASS", 1, 1, 8195, nGroup, 3},
            {"SLOT3_PLUGIN", 1, 1, 8196, nGroup, 4}, {"SLOT3_BYPASS", 1, 1, 8197, nGroup, 5},
            {"SLOT4_PLUGIN", 1, 1, 8198, nGroup, 6}, {"SLOT4_BYPASS", 1, 1, 8199, nGroup, 7}};
}

std::vector<SoakVariableRecord> Preset() {
    // The group number is fixed because Preset is slot 2 in both descriptions that use this list.
    // Addresses run on without a gap: nine single values, then 4 from 9, 3 from 13 and 8 from 16,
    // which makes the group's 24 bytes.
    return {{"INPUT1_GAIN", 1, 2, 0, 2, 0},  {"INPUT2_GAIN", 1, 2, 1, 2, 1},
            {"INPUT3_GAIN", 1, 2, 2, 2, 2},  {"INPUT4_GAIN", 1, 2, 3, 2, 3},
            {"INPUT5_GAIN", 1, 2, 4, 2, 4},  {"INPUT6_GAIN", 1, 2, 5, 2, 5},
            {"INPUT7_GAIN", 1, 2, 6, 2, 6},  {"INPUT8_GAIN", 1, 2, 7, 2, 7},
            {"MASTER_LEVEL", 1, 2, 8, 2, 8}, {"EQUALISER_BANDS", 4, 2, 9, 2, 9},
            {"COMPRESSOR", 3, 2, 13, 2, 10}, {"PRESET_NAME", 8, 2, 16, 2, 11}};
}

template <class... Lists>
std::vector<SoakVariableRecord> Joined(Lists... lists) {
    // The lists are appended in argument order.
    std::vector<SoakVariableRecord> all;
    (all.insert(all.end(), lists.begin(), lists.end()), ...);
    return all;
}

}  // namespace

const SoakDescription& MixerDescription() {
    // The size of Settings is the sum of its members: 1 + 1 + 4 + 1 = 7. A change to a member's
    // size needs the group's size and the addresses after it changed too.
    static const SoakDescription d =
        Finished({"the demo processor's memory map",
                  {{0, "VUMeters", 1, 4096, 16},
                   {1, "PlugIns", 1, 8192, 8},
                   {2, "Preset", 2, 0, 24},
                   {3, "Settings", 3, 0, 7}},
                  Joined(Meters(8, 0), PlugIns(1), Preset(),
                         std::vector<SoakVariableRecord>{{"SAMPLE_RATE", 1, 3, 0, 3, 0},
                                                         {"CLOCK_SOURCE", 1, 3, 1, 3, 1},
                                                         {"OUTPUT_ROUTING", 4, 3, 2, 3, 2},
                                                         {"METER_MODE", 1, 3, 6, 3, 3}}),
                  {}});
    return d;
}

const SoakDescription& RegroupedDescription() {
    // Ten meters of two values make the 20 bytes of VUMeters. PlugIns and VUMeters swap slots, so
    // their lists are made with the numbers 0 and 1.
    static const SoakDescription d =
        Finished({"the same processor regrouped",
                  {{0, "PlugIns", 1, 8192, 8},
                   {1, "VUMeters", 1, 4096, 20},
                   {2, "Preset", 2, 0, 24},
                   {5, "Diagnostics", 4, 0, 4}},
                  Joined(PlugIns(0), Meters(10, 1), Preset(),
                         std::vector<SoakVariableRecord>{{"DIAG_TEMPERATURE", 1, 4, 0, 5, 0},
                                                         {"DIAG_FAN", 2, 4, 1, 5, 1},
                                                         {"DIAG_ERRORS", 1, 4, 3, 5, 2}}),
                  {}});
    return d;
}

const SoakDescription& RedescribedVariables() {
    // The group numbers refer to slots filled by an earlier load. PRESET_NAME now ends at byte 21,
    // so EXTRA_GAIN can take byte 22, at position 12 after the last Preset member.
    static const SoakDescription d = Finished({"variables redescribed",
                                               {},
                                               {{"INPUT8_METER", 1, 1, 4110, 0, 7},
                                                {"PRESET_NAME", 6, 2, 16, 2, 11},
                                                {"METER_MODE", 1, 3, 6, 3, 3},
                                                {"EXTRA_GAIN", 1, 2, 22, 2, 12}},
                                               {}});
    return d;
}

const std::vector<const SoakDescription*>& SoakDescriptions() {
    static const std::vector<const SoakDescription*> all = {&MixerDescription(), &RegroupedDescription(),
                                                            &RedescribedVariables()};
    return all;
}

const std::vector<std::string>& SoakVariableNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        std::set<std::string> seen;
        // The set only filters repeats, while the vector keeps the order of first appearance: 32
        // names from the mixer, 5 more from the regrouped description and EXTRA_GAIN from the
        // last, 38 in all.
        for (const SoakDescription* d : SoakDescriptions())
            for (const SoakVariableRecord& v : d->variables)
                if (seen.insert(v.pszName).second) all.push_back(v.pszName);
        return all;
    }();
    return names;
}

}  // namespace zarn::test
