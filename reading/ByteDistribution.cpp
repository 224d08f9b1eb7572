#include "reading/ByteDistribution.h"

#include <algorithm>
#include <typeinfo>

#include "outside/CZARN_Data.h"
#include "outside/CZARN_Group.h"

namespace zarn {

namespace {

CZARN_Data* AsVariable(CObject* pElement) {
    return typeid(*pElement) == typeid(CZARN_Data) ? static_cast<CZARN_Data*>(pElement)
                                                   : dynamic_cast<CZARN_Data*>(pElement);
}

// One member, as the walk meets it: its values from the running byte index, then its controls.
class Distribution {
public:
    Distribution(const BYTE* pBytes, std::size_t nLength, bool bRecordOffsets)
        : m_pBytes(pBytes), m_nLength(pBytes != nullptr ? nLength : 0), m_bRecordOffsets(bRecordOffsets) {}

    void Member(CZARN_Data& variable) {
        if (m_bRecordOffsets) variable.m_wGroupOffset = static_cast<WORD>(m_nByte);
        const int nCount = variable.m_sValueCount;
        if (nCount > 0) {
            // Values whose bytes lie past the block keep theirs; the byte index still moves on.
            const auto nTaken = static_cast<std::size_t>(nCount);
            if (m_nByte < m_nLength)
                variable.SetLeadingBytes(m_pBytes + m_nByte,
                                         static_cast<int>(std::min(nTaken, m_nLength - m_nByte)));
            m_nByte += nTaken;
        }
        if (variable.IsLinked()) variable.UpdateLinkControl(m_strAll, false);
    }

    // What Member does for each of nMembers variables that only store their nCount values at
    // plValues (one after another when nCount is 1).
    void PlainMembers(LONG* plValues, std::size_t nCount, std::size_t nMembers) {
        const std::size_t nTaken = nCount * nMembers;
        if (m_nByte < m_nLength) {
            const std::size_t nStored = std::min(nTaken, m_nLength - m_nByte);
            const BYTE* pFrom = m_pBytes + m_nByte;
            for (std::size_t i = 0; i < nStored; ++i) plValues[i] = pFrom[i];
        }
        m_nByte += nTaken;
    }

    // The walk from where the group's walk stands (from its first member when bFromStart).
    void Walk(CZARN_Group& group, bool bFromStart) {
        CObject* pElement = bFromStart ? group.GetFirstElement() : group.GetNextElement();
        if (bFromStart && pElement == nullptr) pElement = group.GetNextElement();
        for (; pElement != nullptr; pElement = group.GetNextElement()) {
            if (CZARN_Data* pVariable = AsVariable(pElement)) Member(*pVariable);
        }
    }

    std::size_t Bytes() const { return m_nByte; }

private:
    const CString m_strAll{"All"};
    const BYTE* m_pBytes;
    std::size_t m_nLength;
    bool m_bRecordOffsets;
    std::size_t m_nByte = 0;
};

}  // namespace

constexpr std::size_t kFetchObjectAhead = 16;
constexpr std::size_t kFetchBehindAhead = 8;

std::size_t DistributeBlock(CZARN_Group& group, const BYTE* pBytes, std::size_t nLength,
                            bool bRecordOffsets) {
    Distribution distribution(pBytes, nLength, bRecordOffsets);
    std::size_t nSlots = 0;
    std::uint64_t nVersion = 0;
    // The first read records offsets, which only the walk over the variables does.
    const CZARN_Group::MemberSlot* pSlots = bRecordOffsets ? nullptr : group.MemberLayout(nSlots, nVersion);
    if (pSlots == nullptr) {
        distribution.Walk(group, /*bFromStart=*/true);
        return distribution.Bytes();
    }
    // The members that only store their values are served from the layout; the others go
    // through the variable with the walk standing at them, as a walk would. Once anything the
    // layout rests on changed (a control may do anything), or a control walked the group, the
    // walk takes over from where the group's walk stands.
    group.SetWalkPosition(-1);
    for (std::size_t i = 0; i < nSlots;) {
        const CZARN_Group::MemberSlot& slot = pSlots[i];
        if (slot.nRun > 0) {
            distribution.PlainMembers(slot.plPlainValues, 1, slot.nRun);
            i += slot.nRun;
            continue;
        }
        ++i;
        if (slot.plPlainValues != nullptr) {
            distribution.PlainMembers(slot.plPlainValues, static_cast<std::size_t>(slot.sCount), 1);
            continue;
        }
        if (slot.sCount < 0) continue;  // not a variable
        // Members taken through the variable are fetched ahead: their objects far ahead, what
        // they point to nearer (the layout being current, every member in it is alive).
        if (i + kFetchObjectAhead < nSlots && pSlots[i + kFetchObjectAhead].plPlainValues == nullptr) {
            // A variable may straddle two cache lines; a prefetch never faults, wherever it points.
            const char* pObject = reinterpret_cast<const char*>(pSlots[i + kFetchObjectAhead].pVariable);
            __builtin_prefetch(pObject);
            __builtin_prefetch(pObject + sizeof(CZARN_Data) - 1);
        }
        if (i + kFetchBehindAhead < nSlots && pSlots[i + kFetchBehindAhead].plPlainValues == nullptr &&
            pSlots[i + kFetchBehindAhead].pVariable != nullptr)
            pSlots[i + kFetchBehindAhead].pVariable->PrefetchForFill();
        group.SetWalkPosition(slot.wPosition);
        distribution.Member(*slot.pVariable);
        if (!group.IsLayoutCurrent(nVersion) || group.GetWalkPosition() != slot.wPosition) {
            distribution.Walk(group, /*bFromStart=*/false);
            return distribution.Bytes();
        }
    }
    if (nSlots > 0) group.SetWalkPosition(pSlots[nSlots - 1].wPosition);
    return distribution.Bytes();
}

}  // namespace zarn
