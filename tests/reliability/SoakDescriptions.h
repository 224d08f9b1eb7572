// The descriptions the soak loads, as records (what the model applies) and as the text the
// control reads: the demo processor's memory map, the same processor regrouped, and a
// description of variables only that redescribes some of them.
#pragma once

#include <string>
#include <vector>

namespace zarn::test {

struct SoakGroupRecord {
    int nIndex;
    const char* pszName;
    int nLocation;
    int nAddress;
    int nSize;
};

struct SoakVariableRecord {
    const char* pszName;
    int nSize;
    int nLocation;
    int nAddress;
    int nGroup;
    int nPosition;
};

struct SoakDescription {
    const char* pszName;
    std::vector<SoakGroupRecord> groups;
    std::vector<SoakVariableRecord> variables;
    std::string strText;  // the records as a description file writes them, lines ending in CR LF
};

// Groups VUMeters (eight meters of two values), PlugIns, Preset and Settings, as in
// examples/description.csv.
const SoakDescription& MixerDescription();
// PlugIns moved in front of VUMeters, ten meters at the same place, a Diagnostics group in a new
// slot, and no Settings record (its slot keeps the group of an earlier load).
const SoakDescription& RegroupedDescription();
// No group records: a meter and the preset's name get fewer values, a new gain joins Preset.
const SoakDescription& RedescribedVariables();

// Every description above, and every variable name any of them gives, in a fixed order.
const std::vector<const SoakDescription*>& SoakDescriptions();
const std::vector<std::string>& SoakVariableNames();

}  // namespace zarn::test
