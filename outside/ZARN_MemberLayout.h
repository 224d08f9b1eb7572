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
    // Taking it afresh: Clear, Add for every member in walk order, then Finish. Add may throw
    // std::bad_alloc; the layout is then to be cleared or released, never used.
    void Clear() noexcept;
    // pVariable: the member at nPosition, null when it is no variable.
    void Add(std::uint16_t wPosition, CZARN_Data* pVariable);
    void Finish() noexcept;
    // Clear, giving the memory back.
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
    std::vector<ZARN_PlainCopy> m_copies;
    std::vector<ZARN_VariableStep> m_steps;
    int m_nLastPosition = -1;
    std::size_t m_nBytes = 0;
    bool m_bCopyOpen = false;  // no step since the last copy: the next plain member may join it
};

}  // namespace zarn
