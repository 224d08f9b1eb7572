// CZARN_ExpectedLength: the number of bytes a fill of its group consumes, one per value of
// each member. Read in every polling cycle, so it is cached and costs nothing while neither the
// group's members nor any variable's value count changed.
#pragma once

#include <cstdint>

#include "platform/core/WinTypes.h"

class CZARN_Group;

class CZARN_ExpectedLength {
public:
    explicit CZARN_ExpectedLength(const CZARN_Group* pGroup) : m_pGroup(pGroup) {}
    CZARN_ExpectedLength(const CZARN_ExpectedLength&) = delete;
    CZARN_ExpectedLength& operator=(const CZARN_ExpectedLength&) = delete;

    // The sum over the group's members of max(0, m_sValueCount); a member that is not a
    // variable counts 0, a variable placed twice counts twice.
    operator DWORD() const;

    // The group's members changed.
    void Invalidate() { m_bValid = false; }

private:
    const CZARN_Group* m_pGroup;
    mutable DWORD m_dwLength = 0;
    mutable std::uint64_t m_nGeneration = 0;  // the value-count generation m_dwLength was summed at
    mutable bool m_bValid = false;
};
