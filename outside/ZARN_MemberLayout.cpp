#include "outside/ZARN_MemberLayout.h"

#include <algorithm>

#include "outside/CZARN_Data.h"

namespace zarn {

void ZARN_MemberLayout::Clear() noexcept {
    m_copies.clear();
    m_steps.clear();
    m_nLastPosition = -1;
    m_nBytes = 0;
    m_bCopyOpen = false;
}

void ZARN_MemberLayout::Add(std::uint16_t wPosition, CZARN_Data* pVariable) {
    m_nLastPosition = wPosition;
    if (pVariable == nullptr) return;  // takes no byte and is never told
    const int nCount = std::max(0, static_cast<int>(pVariable->m_sValueCount));
    // The sum of 65 536 counts of at most 32 767 fits in 32 bits.
    const auto nFirstByte = static_cast<std::uint32_t>(m_nBytes);
    m_nBytes += static_cast<std::size_t>(nCount);
    LONG* plValues = pVariable->PlainLeadingValues(nCount);
    if (plValues == nullptr) {
        m_steps.push_back({pVariable, static_cast<std::uint32_t>(m_copies.size()), wPosition});
        m_bCopyOpen = false;
        return;
    }
    if (nCount == 0) return;  // stores nothing
    if (m_bCopyOpen) {
        ZARN_PlainCopy& last = m_copies.back();
        if (last.plValues + last.nCount == plValues) {
            last.nCount += static_cast<std::uint32_t>(nCount);
            return;
        }
    }
    m_copies.push_back({plValues, nFirstByte, static_cast<std::uint32_t>(nCount)});
    m_bCopyOpen = true;
}

// A layout is kept until its group changes: what the vectors hold beyond it goes back, unless
// memory is too short even for that (then they keep it).
void ZARN_MemberLayout::Finish() noexcept {
    if (m_copies.capacity() > m_copies.size() + m_copies.size() / 4) m_copies.shrink_to_fit();
    if (m_steps.capacity() > m_steps.size() + m_steps.size() / 4) m_steps.shrink_to_fit();
}

void ZARN_MemberLayout::Release() noexcept {
    std::vector<ZARN_PlainCopy>().swap(m_copies);
    std::vector<ZARN_VariableStep>().swap(m_steps);
    Clear();
}

}  // namespace zarn
