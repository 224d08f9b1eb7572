// CZARN_DemoDescription: the host's own reading of the description it hands to the control, so
// that it knows its groups and variables: which controls to link, where the meters lie in the
// processor's memory, and which group a read is for. It reads the text as the control does.
#pragma once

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
};

struct ZARN_DemoVariable {
    std::string strName;  // upper-cased, as the control keeps it
    int nValues = 0;
    int nLocation = 0;
    int nAddress = 0;
    int nGroupIndex = 0;
    int nPosition = 0;
};

class CZARN_DemoDescription {
public:
    CZARN_DemoDescription() = default;
    // Reads the text: ":GROUPS;" and ":VARS;" sections of ";"-separated records, "//" comments,
    // "\n" or "\r\n" line ends. A later record of a slot replaces its group, one of a known name
    // updates its variable; what cannot be read is skipped.
    explicit CZARN_DemoDescription(std::string strText);

    // The file's bytes; false, with the reason, when it cannot be read.
    static bool ReadFile(const std::string& strPath, std::string& strText, std::string& strError);

    const std::string& Text() const { return m_strText; }
    // In slot order.
    const std::vector<ZARN_DemoGroup>& Groups() const { return m_groups; }
    const std::vector<ZARN_DemoVariable>& Variables() const { return m_variables; }
    // The first group of that name in slot order, as the control finds it; null when none.
    const ZARN_DemoGroup* FindGroup(std::string_view strName) const;
    // The group's members in position order (a later variable at a taken position replaces it).
    std::vector<const ZARN_DemoVariable*> Members(const ZARN_DemoGroup& group) const;

private:
    void ReadGroup(const std::vector<std::string_view>& fields);
    void ReadVariable(const std::vector<std::string_view>& fields);

    std::string m_strText;
    std::vector<ZARN_DemoGroup> m_groups;
    std::vector<ZARN_DemoVariable> m_variables;
};
