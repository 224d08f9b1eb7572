/*
 * Turns the description text into groups and variables and answers lookups on them. The
 * constructor walks the text line by line, remembers the current section, cuts each record into
 * fields and gives them to ReadGroup or ReadVariable, which add an entry or replace the one with
 * the same slot or name. Groups are sorted once the whole text is read. Groups and variables are
 * tied only by slot number, so their sections may come in either order; Members joins them when
 * asked.
 */
#include "host/CZARN_DemoDescription.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace {

constexpr std::size_t kGroupFields = 5;
constexpr std::size_t kVariableFields = 6;
constexpr long long kMaxSlot = 65535;

// A number as atoi reads it: blanks, a sign, digits up to the first other character, held
// within 32 bits.
long long ReadNumber(std::string_view strField) {
    std::size_t i = 0;
    while (i < strField.size() && (strField[i] == ' ' || strField[i] == '\t')) ++i;
    bool bNegative = false;
    if (i < strField.size() && (strField[i] == '+' || strField[i] == '-')) bNegative = strField[i++] == '-';
    long long nValue = 0;
    for (; i < strField.size() && strField[i] >= '0' && strField[i] <= '9'; ++i) {
        // Capped at each digit, so a long run of digits cannot overflow. The cap is one above
        // INT_MAX because -2147483648 needs it; a positive number is brought down to INT_MAX at
        // the end.
        nValue = std::min(nValue * 10 + (strField[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    if (bNegative) return -nValue;
    return std::min(nValue, static_cast<long long>(INT_MAX));
}

// The fields of a record, cut at ";" as though one ";" followed the line.
std::vector<std::string_view> Fields(std::string_view strLine) {
    // "a;b" gives two fields and "a;b;" three, the last one empty. The fields are views into the
    // line, not copies.
    std::vector<std::string_view> fields;
    std::size_t nStart = 0;
    for (std::size_t nEnd = strLine.find(';'); nEnd != std::string_view::npos;
         nEnd = strLine.find(';', nStart)) {
        fields.push_back(strLine.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    fields.push_back(strLine.substr(nStart));
    return fields;
}

std::string UpperCase(std::string_view strName) {
    std::string strUpper(strName);
    for (char& ch : strUpper) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return strUpper;
}

}  // namespace

CZARN_DemoDescription::CZARN_DemoDescription(std::string strText) : m_strText(std::move(strText)) {
    // The view is of the member, since strText has been moved from. The fields point into it too,
    // and the entries copy what they keep.
    std::string_view strRest = m_strText;
    std::string strSection;
    while (!strRest.empty()) {
        const std::size_t nEnd = strRest.find('\n');
        std::string_view strLine = strRest.substr(0, nEnd);
        strRest = nEnd == std::string_view::npos ? std::string_view() : strRest.substr(nEnd + 1);
        if (!strLine.empty() && strLine.back() == '\r') strLine.remove_suffix(1);
        if (strLine.empty() || strLine.substr(0, 2) == "//") continue;
        if (strLine.front() == ':') {
            const std::size_t nSemicolon = strLine.find(';');
            // ":GROUPS;" has its ";" at 7, so six characters from 1 on give "GROUPS". Under a name
            // that matches neither section below, records are skipped.
            if (nSemicolon != std::string_view::npos) strSection = strLine.substr(1, nSemicolon - 1);
            continue;
        }
        const std::vector<std::string_view> fields = Fields(strLine);
        // Further fields are ignored. A closing ";" adds an empty field, so "3;Main;0;16;" has the
        // five needed and its size reads as 0.
        if (strSection == "GROUPS" && fields.size() >= kGroupFields) ReadGroup(fields);
        if (strSection == "VARS" && fields.size() >= kVariableFields) ReadVariable(fields);
    }
    // Slots are unique by now, because ReadGroup replaces duplicates, so the order does not depend
    // on the order in the text.
    std::sort(m_groups.begin(), m_groups.end(),
              [](const ZARN_DemoGroup& a, const ZARN_DemoGroup& b) { return a.nIndex < b.nIndex; });
}

void CZARN_DemoDescription::ReadGroup(const std::vector<std::string_view>& fields) {
    const long long nIndex = ReadNumber(fields[0]);
    if (nIndex < 0 || nIndex > kMaxSlot) return;
    ZARN_DemoGroup group;
    group.nIndex = static_cast<int>(nIndex);
    group.strName = fields[1];
    // Only the low 16 bits are kept, as a signed number: 65535 becomes -1.
    group.nLocation = static_cast<SHORT>(ReadNumber(fields[2]));
    group.dwAddress = static_cast<DWORD>(ReadNumber(fields[3]));
    group.dwSize = static_cast<DWORD>(ReadNumber(fields[4]));
    const auto it = std::find_if(m_groups.begin(), m_groups.end(),
                                 [&group](const ZARN_DemoGroup& g) { return g.nIndex == group.nIndex; });
    if (it != m_groups.end()) {
        *it = std::move(group);
    } else {
        m_groups.push_back(std::move(group));
    }
}

void CZARN_DemoDescription::ReadVariable(const std::vector<std::string_view>& fields) {
    ZARN_DemoVariable variable;
    variable.strName = UpperCase(fields[0]);
    variable.nValues = static_cast<SHORT>(ReadNumber(fields[1]));
    variable.nLocation = static_cast<SHORT>(ReadNumber(fields[2]));
    // Unlike the location, the address is kept unsigned: -1 becomes 65535.
    variable.nAddress = static_cast<WORD>(ReadNumber(fields[3]));
    variable.nGroupIndex = static_cast<int>(ReadNumber(fields[4]));
    variable.nPosition = static_cast<int>(ReadNumber(fields[5]));
    // The name is already upper-cased, so "Gain" and "GAIN" are one variable. A replaced variable
    // keeps its old place in the list, and that place decides which one wins a shared position in
    // Members.
    const auto it =
        std::find_if(m_variables.begin(), m_variables.end(),
                     [&variable](const ZARN_DemoVariable& v) { return v.strName == variable.strName; });
    if (it != m_variables.end()) {
        *it = std::move(variable);
    } else {
        m_variables.push_back(std::move(variable));
    }
}

bool CZARN_DemoDescription::ReadFile(const std::string& strPath, std::string& strText,
                                     std::string& strError) {
    std::ifstream file(strPath, std::ios::binary);
    if (!file) {
        strError = "cannot open the description " + strPath + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream bytes;
    // An empty file sets the fail bit of bytes, not of file, so it still succeeds with an empty
    // text.
    bytes << file.rdbuf();
    if (file.bad()) {
        strError = "cannot read the description " + strPath;
        return false;
    }
    strText = bytes.str();
    return true;
}

const ZARN_DemoGroup* CZARN_DemoDescription::FindGroup(std::string_view strName) const {
    // Case counts here, unlike in variable names. The pointer returned points into m_groups, so it
    // lasts only until this object is assigned to or destroyed.
    const auto it = std::find_if(m_groups.begin(), m_groups.end(),
                                 [strName](const ZARN_DemoGroup& g) { return g.strName == strName; });
    return it != m_groups.end() ? &*it : nullptr;
}

std::vector<const ZARN_DemoVariable*> CZARN_DemoDescription::Members(const ZARN_DemoGroup& group) const {
    // The map sorts by position and holds one variable for each, so positions 5, 0 and 2 give
    // three members in the order 0, 2, 5, with nothing in place of the gaps.
    std::map<int, const ZARN_DemoVariable*> byPosition;
    for (const ZARN_DemoVariable& variable : m_variables) {
        if (variable.nGroupIndex == group.nIndex && variable.nPosition >= 0 && variable.nPosition <= kMaxSlot)
            byPosition[variable.nPosition] = &variable;
    }
    std::vector<const ZARN_DemoVariable*> members;
    members.reserve(byPosition.size());
    for (const auto& [nPosition, pVariable] : byPosition) members.push_back(pVariable);
    return members;
}
