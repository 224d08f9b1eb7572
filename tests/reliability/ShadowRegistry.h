// The model's registry: the groups and variables a description builds, as the description's
// rules say, and a shadow of every value: what the good read that delivered it found in the
// processor's memory, or what the host wrote. Reads are spread here by the block layout (member
// after member in position order, one byte per value), independently of the control's code.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/WinTypes.h"
#include "tests/reliability/SoakDescriptions.h"

namespace zarn::test {

class ShadowRegistry {
public:
    struct Variable {
        int nCount = 1;  // values in the processor's block
        int nIndex = 0;  // what an initialised control is told to show first
        int nLocation = 0;
        int nAddress = 0;
        std::vector<LONG> values{0};     // every value held: its size is the variable's value size
        std::vector<std::string> links;  // upper-cased control names, in the order linked
    };
    struct Group {
        std::string strName;
        int nLocation = 0;
        int nAddress = 0;
        int nSize = 0;
        std::map<int, std::string> members;  // position -> variable name
    };
    // A linked control of a variable is shown its values: control name, variable name, values.
    using ShowFn = std::function<void(const std::string&, const std::string&, const std::vector<LONG>&)>;

    void Apply(const SoakDescription& description);

    // Bytes one fill of the group takes: one per value of each member.
    int ExpectedLength(const Group& group) const;
    // Spreads the first nLength bytes of memory (the group's bytes as the processor held them)
    // over the group; values whose bytes lie past nLength keep theirs. Each linked member then
    // shows every control linked to it.
    void Spread(const Group& group, const std::vector<BYTE>& memory, int nLength, const ShowFn& show);

    // The host's calls, as the value rules say. Absent names change nothing.
    void SetSingleValue(const std::string& strName, LONG lValue, int nPos);
    void SetValues(const std::string& strName, const std::vector<LONG>& values, int nFirst);
    std::optional<LONG> GetSingleValue(const std::string& strName, int nPos) const;
    // 1 when a control of that name is linked already (the first stays), else 0 and it is linked.
    int Link(const std::string& strName, const std::string& strControl);
    void Detach(const std::string& strName, const std::string& strControl);
    bool IsLinkedTo(const std::string& strName, const std::string& strControl) const;
    // The low byte of each value of the first "Preset" group's members; nothing without one.
    std::optional<std::vector<BYTE>> OnAirData() const;

    const Variable* Find(const std::string& strName) const;
    const std::vector<std::optional<Group>>& Slots() const { return m_slots; }
    const std::map<std::string, Variable>& Variables() const { return m_variables; }

private:
    Variable* Mutable(const std::string& strName);

    std::map<std::string, Variable> m_variables;  // by upper-cased name
    std::vector<std::optional<Group>> m_slots;
};

std::string SoakUpper(std::string strText);

}  // namespace zarn::test
