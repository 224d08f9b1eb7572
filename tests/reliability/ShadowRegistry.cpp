/*
 * Models groups and variables without using the control's code. Apply builds both from a
 * description's records, Spread copies a read's bytes into the members' values, and the setters
 * write what the host sends. Names are upper-cased on the way in and on every lookup, so they
 * match in any case. Variables are never removed, and a group lists only names already entered,
 * which is why the lookups of members with at() find them.
 */
#include "tests/reliability/ShadowRegistry.h"

#include <algorithm>

namespace zarn::test {
namespace {

constexpr int kMaxValues = 32768;

// Grows the values with zeros and never shrinks them, so a variable redescribed with fewer values
// keeps the old ones past its new count.
void Hold(std::vector<LONG>& values, int nCount) {
    if (static_cast<int>(values.size()) < nCount) values.resize(static_cast<std::size_t>(nCount), 0);
}

}  // namespace

std::string SoakUpper(std::string strText) {
    for (char& c : strText)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return strText;
}

void ShadowRegistry::Apply(const SoakDescription& description) {
    for (const SoakGroupRecord& g : description.groups) {
        // Slots skipped by the indexes stay empty, and slots the description doesn't name keep
        // their earlier group. A slot that is named starts again with no members.
        if (static_cast<int>(m_slots.size()) <= g.nIndex)
            m_slots.resize(static_cast<std::size_t>(g.nIndex) + 1);
        m_slots[static_cast<std::size_t>(g.nIndex)] = Group{g.pszName, g.nLocation, g.nAddress, g.nSize, {}};
    }
    for (const SoakVariableRecord& v : description.variables) {
        const std::string strName = SoakUpper(v.pszName);
        // A known name keeps its values, links and nIndex; only its count, location and address
        // follow the new record.
        auto [it, bNew] = m_variables.try_emplace(strName);
        if (bNew) it->second.nIndex = v.nSize == 1 ? 0 : -1;
        it->second.nCount = v.nSize;
        it->second.nLocation = v.nLocation;
        it->second.nAddress = v.nAddress;
        // A variable whose group number is out of range or names an empty slot is still entered,
        // but joins no group. A second variable at the same position replaces the first there.
        if (v.nGroup >= 0 && v.nGroup < static_cast<int>(m_slots.size()) &&
            m_slots[static_cast<std::size_t>(v.nGroup)])
            m_slots[static_cast<std::size_t>(v.nGroup)]->members[v.nPosition] = strName;
    }
}

int ShadowRegistry::ExpectedLength(const Group& group) const {
    int nLength = 0;
    for (const auto& [nPosition, strName] : group.members)
        nLength += std::max(0, m_variables.at(strName).nCount);
    return nLength;
}

void ShadowRegistry::Spread(const Group& group, const std::vector<BYTE>& memory, int nLength,
                            const ShowFn& show) {
    int nByte = 0;
    for (const auto& [nPosition, strName] : group.members) {
        Variable& variable = m_variables.at(strName);
        const int nCount = std::max(0, variable.nCount);
        if (nCount > 0 && nByte < nLength) {
            // With members of 2 and 4 values and nLength 3, the first takes bytes 0 and 1, and the
            // second takes byte 2 as its first value and keeps the others.
            const int nTaken = std::min(nCount, nLength - nByte);
            Hold(variable.values, nTaken);
            for (int i = 0; i < nTaken; ++i)
                variable.values[static_cast<std::size_t>(i)] = memory.at(static_cast<std::size_t>(nByte + i));
        }
        // Moves on by the full count even when bytes ran short, so later members take nothing;
        // their links are still shown, with the values held before.
        nByte += nCount;
        for (const std::string& strControl : variable.links) show(strControl, strName, variable.values);
    }
}

void ShadowRegistry::SetSingleValue(const std::string& strName, LONG lValue, int nPos) {
    Variable* pVariable = Mutable(strName);
    if (pVariable == nullptr || nPos < 0 || nPos >= kMaxValues) return;
    Hold(pVariable->values, nPos + 1);
    pVariable->values[static_cast<std::size_t>(nPos)] = lValue;
}

void ShadowRegistry::SetValues(const std::string& strName, const std::vector<LONG>& values, int nFirst) {
    Variable* pVariable = Mutable(strName);
    if (pVariable == nullptr || values.empty() || nFirst < 0 || nFirst >= kMaxValues) return;
    // Values past the limit are cut off: five values written from position 32766 store two.
    const int nStored = std::min(static_cast<int>(values.size()), kMaxValues - nFirst);
    Hold(pVariable->values, nFirst + nStored);
    std::copy(values.begin(), values.begin() + nStored, pVariable->values.begin() + nFirst);
}

std::optional<LONG> ShadowRegistry::GetSingleValue(const std::string& strName, int nPos) const {
    const Variable* pVariable = Find(strName);
    if (pVariable == nullptr) return std::nullopt;
    // A known variable answers 0 outside the values it holds; only an unknown name gives nothing.
    if (nPos < 0 || nPos >= static_cast<int>(pVariable->values.size())) return 0;
    return pVariable->values[static_cast<std::size_t>(nPos)];
}

int ShadowRegistry::Link(const std::string& strName, const std::string& strControl) {
    Variable* pVariable = Mutable(strName);
    if (pVariable == nullptr) return -1;  // the soak links described variables only
    if (IsLinkedTo(strName, strControl)) return 1;
    pVariable->links.push_back(SoakUpper(strControl));
    return 0;
}

void ShadowRegistry::Detach(const std::string& strName, const std::string& strControl) {
    if (Variable* pVariable = Mutable(strName)) std::erase(pVariable->links, SoakUpper(strControl));
}

bool ShadowRegistry::IsLinkedTo(const std::string& strName, const std::string& strControl) const {
    const Variable* pVariable = Find(strName);
    return pVariable != nullptr && std::find(pVariable->links.begin(), pVariable->links.end(),
                                             SoakUpper(strControl)) != pVariable->links.end();
}

std::optional<std::vector<BYTE>> ShadowRegistry::OnAirData() const {
    for (const std::optional<Group>& group : m_slots) {
        // The group's name is compared as written, case included, unlike the names of variables.
        if (!group || group->strName != "Preset") continue;
        std::vector<BYTE> bytes;
        for (const auto& [nPosition, strName] : group->members) {
            // The count may exceed the values held; GetSingleValue then gives 0, so the
            // dereference always has a value. A value of 300 goes out as 44.
            const Variable& variable = m_variables.at(strName);
            for (int i = 0; i < variable.nCount; ++i)
                bytes.push_back(static_cast<BYTE>(*GetSingleValue(strName, i) & 0xFF));
        }
        return bytes;
    }
    return std::nullopt;
}

const ShadowRegistry::Variable* ShadowRegistry::Find(const std::string& strName) const {
    const auto it = m_variables.find(SoakUpper(strName));
    // The pointer stays good when more variables are added, since map entries do not move.
    return it == m_variables.end() ? nullptr : &it->second;
}

ShadowRegistry::Variable* ShadowRegistry::Mutable(const std::string& strName) {
    const auto it = m_variables.find(SoakUpper(strName));
    return it == m_variables.end() ? nullptr : &it->second;
}

}  // namespace zarn::test
