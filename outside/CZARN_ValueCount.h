// CZARN_ValueCount: a variable's number of values in its processor block. It reads and writes
// like a SHORT, and every change moves a process-wide generation, so a group can tell that a
// member's size changed even though callers assign the field directly.
#pragma once

#include <cstdint>

#include "platform/core/WinTypes.h"

namespace zarn {

// Moves whenever any variable's value count changes; never moves back.
std::uint64_t ValueCountGeneration();

}  // namespace zarn

class CZARN_ValueCount {
public:
    explicit CZARN_ValueCount(SHORT sValue) : m_sValue(sValue) {}
    CZARN_ValueCount(const CZARN_ValueCount&) = default;
    // Assigning another count is a change like any other.
    CZARN_ValueCount& operator=(const CZARN_ValueCount& other) { return *this = other.m_sValue; }

    operator SHORT() const { return m_sValue; }
    CZARN_ValueCount& operator=(SHORT sValue);

    CZARN_ValueCount& operator+=(SHORT sDelta) { return *this = static_cast<SHORT>(m_sValue + sDelta); }
    CZARN_ValueCount& operator-=(SHORT sDelta) { return *this = static_cast<SHORT>(m_sValue - sDelta); }
    CZARN_ValueCount& operator++() { return *this += 1; }
    CZARN_ValueCount& operator--() { return *this -= 1; }
    SHORT operator++(int) {
        const SHORT sOld = m_sValue;
        ++*this;
        return sOld;
    }
    SHORT operator--(int) {
        const SHORT sOld = m_sValue;
        --*this;
        return sOld;
    }

private:
    SHORT m_sValue;
};
