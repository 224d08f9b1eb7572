/*
 * Sorts a group's members into plain copies and variable steps in two rounds through the same Add:
 * the first only counts, the second stores entries in the room Fill reserved from those counts.
 */
#include "outside/ZARN_MemberLayout.h"

#include <algorithm>

#include "outside/CZARN_Data.h"

namespace zarn {

void ZARN_MemberLayout::Start(bool bFilling) noexcept {
    m_copies.clear();
    m_steps.clear();
    m_nCopies = 0;
    m_nSteps = 0;
    m_nLastPosition = -1;
    m_nBytes = 0;
    m_plOpenEnd = nullptr;
    m_bFilling = bFilling;
}

namespace {

// Exactly nCount entries of room: a layout is kept until its group changes.
template <class Entry>
void MakeRoom(std::vector<Entry>& entries, std::size_t nCount) {
    // reserve never shrinks, so a larger array is dropped first; one that is exactly right is
    // reused.
    if (entries.capacity() > nCount) std::vector<Entry>().swap(entries);
    entries.reserve(nCount);
}

}  // namespace

void ZARN_MemberLayout::Fill() {
    // Saved before Start sets the counts back to zero.
    const std::size_t nCopies = m_nCopies;
    const std::size_t nSteps = m_nSteps;
    Start(true);
    MakeRoom(m_copies, nCopies);
    MakeRoom(m_steps, nSteps);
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
        if (m_bFilling) m_steps.push_back({pVariable, static_cast<std::uint32_t>(m_nCopies), wPosition});
        ++m_nSteps;
        // The step has to run between its neighbours, so the next plain member opens a new copy
        // even if its cells are adjacent.
        m_plOpenEnd = nullptr;
        return;
    }
    if (nCount == 0) return;  // stores nothing
    // Members of 1, 1 and 2 values in adjoining cells become one copy with nCount 4 and the first
    // member's nFirstByte.
    if (plValues == m_plOpenEnd) {
        if (m_bFilling) m_copies.back().nCount += static_cast<std::uint32_t>(nCount);
    } else {
        if (m_bFilling) m_copies.push_back({plValues, nFirstByte, static_cast<std::uint32_t>(nCount)});
        ++m_nCopies;
    }
    m_plOpenEnd = plValues + nCount;
}

void ZARN_MemberLayout::Release() noexcept {
    // Start only clears the arrays, which keeps their capacity; the swap gives it back.
    std::vector<ZARN_PlainCopy>().swap(m_copies);
    std::vector<ZARN_VariableStep>().swap(m_steps);
    Start(false);
}

}  // namespace zarn
