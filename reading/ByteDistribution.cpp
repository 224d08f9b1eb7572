#include "reading/ByteDistribution.h"

#include <algorithm>
#include <typeinfo>

#include "outside/CZARN_Data.h"
#include "outside/CZARN_Group.h"
#include "outside/ZARN_MemberLayout.h"
#include "reading/ByteWidening.h"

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

    // What Member does for the members that only store their values, whose plain copies these are
    // (pFirst..pEnd-1), when the members before them took what the copies' first bytes say.
    void Copies(const ZARN_PlainCopy* pFirst, const ZARN_PlainCopy* pEnd) {
        if (pFirst == pEnd) return;
        const BYTE* pBytes = m_pBytes;
        const std::size_t nLength = m_nLength;
        for (const ZARN_PlainCopy* pCopy = pFirst; pCopy != pEnd; ++pCopy) {
            const std::size_t nFirst = pCopy->nFirstByte;
            const std::size_t nCount = pCopy->nCount;
            if (nFirst + nCount <= nLength) {
                WidenBytes(pBytes + nFirst, pCopy->plValues, nCount);
            } else if (nFirst < nLength) {
                WidenBytes(pBytes + nFirst, pCopy->plValues, nLength - nFirst);
            }
        }
        m_nByte = static_cast<std::size_t>(pEnd[-1].nFirstByte) + pEnd[-1].nCount;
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
    std::uint64_t nVersion = 0;
    // The first read records offsets, which only the walk over the variables does.
    const ZARN_MemberLayout* pLayout = bRecordOffsets ? nullptr : group.MemberLayout(nVersion);
    if (pLayout == nullptr) {
        distribution.Walk(group, /*bFromStart=*/true);
        return distribution.Bytes();
    }
    // The members that only store their values are served by the layout's plain copies; the
    // others go through the variable with the walk standing at them, as a walk would. Nothing
    // but a control can change what the layout rests on, so it is checked after each variable
    // taken through: once anything changed (a control may do anything), or a control walked the
    // group, the walk takes over from where the group's walk stands.
    const ZARN_PlainCopy* pCopies = pLayout->Copies();
    const ZARN_VariableStep* pSteps = pLayout->Steps();
    const std::size_t nSteps = pLayout->StepCount();
    std::size_t nCopiesDone = 0;
    group.SetWalkPosition(-1);
    for (std::size_t i = 0; i < nSteps; ++i) {
        const ZARN_VariableStep& step = pSteps[i];
        distribution.Copies(pCopies + nCopiesDone, pCopies + step.nCopiesBefore);
        nCopiesDone = step.nCopiesBefore;
        // Members taken through the variable are fetched ahead: their objects far ahead, what
        // they point to nearer (the layout being current, every member in it is alive).
        if (i + kFetchObjectAhead < nSteps) {
            // A variable may straddle two cache lines; a prefetch never faults, wherever it points.
            const char* pObject = reinterpret_cast<const char*>(pSteps[i + kFetchObjectAhead].pVariable);
            __builtin_prefetch(pObject);
            __builtin_prefetch(pObject + sizeof(CZARN_Data) - 1);
        }
        if (i + kFetchBehindAhead < nSteps) pSteps[i + kFetchBehindAhead].pVariable->PrefetchForFill();
        group.SetWalkPosition(step.wPosition);
        distribution.Member(*step.pVariable);
        if (!group.IsLayoutCurrent(nVersion) || group.GetWalkPosition() != step.wPosition) {
            distribution.Walk(group, /*bFromStart=*/false);
            return distribution.Bytes();
        }
    }
    distribution.Copies(pCopies + nCopiesDone, pCopies + pLayout->CopyCount());
    if (pLayout->LastPosition() >= 0) group.SetWalkPosition(pLayout->LastPosition());
    return pLayout->Bytes();
}

}  // namespace zarn
