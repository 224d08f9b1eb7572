// ZARN_MemberLayout: what spreading a block over a group's members needs, kept next to the
// members so that a polling pass reads two small arrays instead of every variable object.
//
// Members that only store their values (CZARN_Data::PlainLeadingValues) become plain copies: the
// block's bytes from a fixed index on, widened into the values' cells. Consecutive such members
// whose cells follow one another (one-value variables created in order, mostly) share one copy.
// Every other variable becomes a step that goes through the variable, after the copies that
// precede it in walk order. Members that are no variable, and plain members that take no byte,
// leave nothing but their place in the walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/WinTypes.h"

class CZARN_Data;

namespace zarn {

// The block's bytes nFirstByte..nFirstByte+nCount-1 go, one per value, to plValues[0..nCount-1].
struct ZARN_PlainCopy {
    LONG* plValues;
    std::uint32_t nFirstByte;  // the bytes every member before it in walk order takes
    std::uint32_t nCount;
};

// A variable that a fill must go through: linked, or one the fill grows.
struct ZARN_VariableStep {
    CZARN_Data* pVariable;
    std::uint32_t nCopiesBefore;  // the plain copies that come before it in walk order
    std::uint16_t wPosition;
};

class ZARN_MemberLayout {
public:
    // Taking it afresh: Count, Add for every member in walk order, Fill, Add for every member
    // again, as they were. The first round only counts, so the arrays are taken at their exact
    // sizes, once, and the second only fills that room. Fill may throw std::bad_alloc; the
    // layout is then to be released, never used.
    void Count() noexcept { Start(false); }
    void Fill();
    // pVariable: the member at wPosition, null when it is no variable.
    void Add(std::uint16_t wPosition, CZARN_Data* pVariable);
    // Empty, its memory given back.
    void Release() noexcept;

    const ZARN_PlainCopy* Copies() const { return m_copies.data(); }
    std::size_t CopyCount() const { return m_copies.size(); }
    const ZARN_VariableStep* Steps() const { return m_steps.data(); }
    std::size_t StepCount() const { return m_steps.size(); }
    // The last member's position, -1 when there is none.
    int LastPosition() const { return m_nLastPosition; }
    // The bytes all members take: the sum of the variables' max(0, m_sValueCount).
    std::size_t Bytes() const { return m_nBytes; }

private:
    void Start(bool bFilling) noexcept;

    std::vector<ZARN_PlainCopy> m_copies;
    std::vector<ZARN_VariableStep> m_steps;
    std::size_t m_nCopies = 0;  // counted in either round
    std::size_t m_nSteps = 0;
    int m_nLastPosition = -1;
    std::size_t m_nBytes = 0;
    const LONG* m_plOpenEnd = nullptr;  // where the last copy's cells end, while no step came since
    bool m_bFilling = false;
};

}  // namespace zarn
