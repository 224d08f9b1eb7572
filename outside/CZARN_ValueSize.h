// CZARN_ValueSize: a variable's count of values held. It reads and writes like a DWORD; a write
// from outside the variable moves the member layout generation, since a group's distribution
// relies on a variable never holding fewer values than its block gives it.
#pragma once

#include "outside/ZARN_LayoutGeneration.h"
#include "platform/core/WinTypes.h"

class CZARN_ValueSize {
public:
    explicit CZARN_ValueSize(DWORD dwValue) : m_dwValue(dwValue) {}
    CZARN_ValueSize(const CZARN_ValueSize&) = default;
    CZARN_ValueSize& operator=(const CZARN_ValueSize& other) { return *this = other.m_dwValue; }

    operator DWORD() const { return m_dwValue; }
    CZARN_ValueSize& operator=(DWORD dwValue) {
        if (dwValue != m_dwValue) {
            m_dwValue = dwValue;
            zarn::MoveMemberLayoutGeneration();
        }
        return *this;
    }

private:
    friend class CZARN_Data;
    // The variable's own growth only ever raises the count, which no group needs to hear of.
    void Raise(DWORD dwValue) {
        if (dwValue > m_dwValue) m_dwValue = dwValue;
    }

    DWORD m_dwValue;
};
