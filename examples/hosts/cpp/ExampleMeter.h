// The example host's display control: it counts the values the control shows it and keeps the
// first two of the last ones.
#pragma once

#include "outside/ZARN_LinkedControl.h"

class CExampleMeter final : public IZARN_LinkedControl {
public:
    void ShowValues(const char*, const LONG* plValues, int nCount) override {
        ++m_nShown;
        m_alLast[0] = nCount > 0 ? plValues[0] : 0;
        m_alLast[1] = nCount > 1 ? plValues[1] : 0;
    }
    void InitFromVariable(const char*, SHORT, const LONG*, int) override {}

    int GetShownCount() const { return m_nShown; }
    LONG GetLast(int nIndex) const { return m_alLast[nIndex]; }

private:
    int m_nShown = 0;
    LONG m_alLast[2] = {0, 0};
};
