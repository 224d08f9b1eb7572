// CZARN_DemoMemoryMap: the groups and variables of the description as the control keeps them,
// so that the host knows which controls to link, where the meters lie in the processor's memory
// and which group a read is for. The records come from the control's own reader
// (description/CsvDescriptionReader.h); this class only keeps them as the control's load does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WinTypes.h"

struct ZARN_DemoGroup {
    int nIndex = 0;  // the group's slot
    std::string strName;
    int nLocation = 0;
    DWORD dwAddress = 0;
    DWORD dwSize = 0;
    std::vector<std::size_t> members;  // indices into Variables(), in position order
};

struct ZARN_DemoVariable {
    std::string strName;  // upper-cased, as the control keeps it
    int nValues = 0;
    int nLocation = 0;
    int nAddress = 0;
    int nGroupIndex = 0;  // as its last record gave them
    int nPosition = 0;
};

class CZARN_DemoMemoryMap {
public:
    // The most slots and positions the control takes: 0 to 65535.
    static constexpr int kMaxSlot = 65535;

    CZARN_DemoMemoryMap() = default;
    // The description's bytes as the control is handed them (the text ends at a zero byte). As
    // the control's load: a group record with a slot outside 0-65535 is passed over, and one of
    // a taken slot replaces the group there, which starts without members (the control keeps the
    // old one, but no longer reads it); a variable record of a known name updates that variable;
    // a variable joins the group that holds its slot when its record is read, at its position
    // (0-65535), where it replaces any other. Time linear in the records.
    explicit CZARN_DemoMemoryMap(std::string_view strText);

    // The groups the control reads, in slot order.
    const std::vector<ZARN_DemoGroup>& Groups() const { return m_groups; }
    // Every variable, in the order of their first records.
    const std::vector<ZARN_DemoVariable>& Variables() const { return m_variables; }
    // The first group of that name in slot order, as the control finds it; null when none.
    const ZARN_DemoGroup* FindGroup(std::string_view strName) const;
    // The group's members in position order.
    std::vector<const ZARN_DemoVariable*> Members(const ZARN_DemoGroup& group) const;

private:
    std::vector<ZARN_DemoGroup> m_groups;
    std::vector<ZARN_DemoVariable> m_variables;
};
