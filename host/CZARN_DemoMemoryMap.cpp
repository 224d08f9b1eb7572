#include "host/CZARN_DemoMemoryMap.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "description/CsvDescriptionReader.h"

namespace {

constexpr std::size_t kPositions = CZARN_DemoMemoryMap::kMaxSlot + 1;

// A variable placed into a group at a position, in record order.
struct Placement {
    std::uint32_t nGroup;  // into the groups read, replaced ones included
    std::uint32_t nPosition;
    std::uint32_t nVariable;
};

// Keeps the records as the control's load applies them. Each record costs constant time (a
// hashed name look-up); the members are put in position order once, at the end, by two stable
// counting sorts.
class MapBuilder final : public zarn::CsvDescriptionSink {
public:
    void OnGroupRecord(const zarn::CsvGroupRecord& record) override {
        if (record.lIndex < 0 || record.lIndex > CZARN_DemoMemoryMap::kMaxSlot) return;
        const auto nSlot = static_cast<std::size_t>(record.lIndex);
        if (m_slotGroup.size() <= nSlot) m_slotGroup.resize(nSlot + 1, kNone);
        m_slotGroup[nSlot] = static_cast<std::uint32_t>(m_groupsRead.size());
        ZARN_DemoGroup& group = m_groupsRead.emplace_back();
        group.nIndex = static_cast<int>(record.lIndex);
        group.strName = record.strName.View();
        group.nLocation = record.sStartLocation;
        group.dwAddress = record.dwStartAddress;
        group.dwSize = record.dwSize;
    }

    void OnVariableRecord(const zarn::CsvVariableRecord& record) override {
        const std::string_view strName = record.strName;
        auto it = m_byName.find(strName);
        if (it == m_byName.end()) {
            m_variables.emplace_back().strName = strName;
            it = m_byName.insert(m_variables.size() - 1).first;
        }
        const std::size_t nVariable = *it;
        ZARN_DemoVariable& variable = m_variables[nVariable];
        variable.nValues = record.sSize;
        variable.nLocation = record.sLocation;
        variable.nAddress = static_cast<int>(record.dwAddress);
        variable.nGroupIndex = record.lGroupIndex;
        variable.nPosition = record.lPosition;

        if (record.lGroupIndex < 0 || static_cast<std::size_t>(record.lGroupIndex) >= m_slotGroup.size())
            return;
        const std::uint32_t nGroup = m_slotGroup[static_cast<std::size_t>(record.lGroupIndex)];
        if (nGroup == kNone || record.lPosition < 0 || record.lPosition > CZARN_DemoMemoryMap::kMaxSlot)
            return;
        m_placements.push_back(
            {nGroup, static_cast<std::uint32_t>(record.lPosition), static_cast<std::uint32_t>(nVariable)});
    }

    // The groups that hold a slot, in slot order, each with its members.
    std::vector<ZARN_DemoGroup> TakeGroups() {
        const std::vector<Placement> sorted = SortedPlacements();
        // Of several variables at one position of a group, the last one placed stays.
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            const bool bLastHere = i + 1 == sorted.size() || sorted[i + 1].nGroup != sorted[i].nGroup ||
                                   sorted[i + 1].nPosition != sorted[i].nPosition;
            if (bLastHere) m_groupsRead[sorted[i].nGroup].members.push_back(sorted[i].nVariable);
        }
        std::vector<ZARN_DemoGroup> groups;
        for (const std::uint32_t nGroup : m_slotGroup)
            if (nGroup != kNone) groups.push_back(std::move(m_groupsRead[nGroup]));
        return groups;
    }
    std::vector<ZARN_DemoVariable> TakeVariables() { return std::move(m_variables); }

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // By group, then by position, each in record order among equals.
    std::vector<Placement> SortedPlacements() const {
        std::vector<Placement> byPosition(m_placements.size());
        CountingSort(m_placements, byPosition, kPositions, [](const Placement& p) { return p.nPosition; });
        std::vector<Placement> byGroup(m_placements.size());
        CountingSort(byPosition, byGroup, m_groupsRead.size(), [](const Placement& p) { return p.nGroup; });
        return byGroup;
    }

    template <typename Key>
    static void CountingSort(const std::vector<Placement>& from, std::vector<Placement>& to,
                             std::size_t nKeys, Key key) {
        std::vector<std::size_t> starts(nKeys + 1, 0);
        for (const Placement& p : from) ++starts[key(p) + 1];
        for (std::size_t k = 1; k <= nKeys; ++k) starts[k] += starts[k - 1];
        for (const Placement& p : from) to[starts[key(p)]++] = p;
    }

    std::vector<ZARN_DemoGroup> m_groupsRead;  // every group record taken, in record order
    std::vector<std::uint32_t> m_slotGroup;    // the group that holds each slot, or kNone
    std::vector<ZARN_DemoVariable> m_variables;
    // The variables' indices, hashed and compared by their names, looked up by a name: each
    // name is kept once, in its variable.
    struct NameHash {
        using is_transparent = void;
        const std::vector<ZARN_DemoVariable>* pVariables;
        std::size_t operator()(std::string_view strName) const {
            return std::hash<std::string_view>()(strName);
        }
        std::size_t operator()(std::size_t nVariable) const {
            return (*this)((*pVariables)[nVariable].strName);
        }
    };
    struct NameEqual {
        using is_transparent = void;
        const std::vector<ZARN_DemoVariable>* pVariables;
        std::string_view Name(std::string_view strName) const { return strName; }
        std::string_view Name(std::size_t nVariable) const { return (*pVariables)[nVariable].strName; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return Name(a) == Name(b);
        }
    };
    std::unordered_set<std::size_t, NameHash, NameEqual> m_byName{0, NameHash{&m_variables},
                                                                  NameEqual{&m_variables}};
    std::vector<Placement> m_placements;
};

}  // namespace

CZARN_DemoMemoryMap::CZARN_DemoMemoryMap(std::string_view strText) {
    MapBuilder builder;
    zarn::ReadCsvDescriptionBytes(reinterpret_cast<const std::uint8_t*>(strText.data()), strText.size(),
                                  builder);
    m_groups = builder.TakeGroups();
    m_variables = builder.TakeVariables();
}

const ZARN_DemoGroup* CZARN_DemoMemoryMap::FindGroup(std::string_view strName) const {
    const auto it = std::find_if(m_groups.begin(), m_groups.end(),
                                 [strName](const ZARN_DemoGroup& g) { return g.strName == strName; });
    return it != m_groups.end() ? &*it : nullptr;
}

std::vector<const ZARN_DemoVariable*> CZARN_DemoMemoryMap::Members(const ZARN_DemoGroup& group) const {
    std::vector<const ZARN_DemoVariable*> members;
    members.reserve(group.members.size());
    for (const std::size_t nVariable : group.members) members.push_back(&m_variables[nVariable]);
    return members;
}
