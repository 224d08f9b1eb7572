/*
 * Takes in the values the control sends. ShowValues and InitFromVariable each raise their own
 * count, then pass the values to Take, which copies them.
 */
#include "host/CZARN_DemoLinkedControl.h"

CZARN_DemoLinkedControl::CZARN_DemoLinkedControl(std::string strGroup, std::string strVariable, int nValues)
    : m_strGroup(std::move(strGroup)),
      m_strVariable(std::move(strVariable)),
      m_strControlName(m_strGroup + "." + m_strVariable),
      m_sLinkIndex(static_cast<SHORT>(nValues == 1 ? 0 : -1)) {}

void CZARN_DemoLinkedControl::Take(const LONG* plValues, int nCount) {
    std::vector<LONG> values;
    if (plValues != nullptr && nCount > 0) values.assign(plValues, plValues + nCount);
    // The list starts empty, so the first values count as a change, also when they come from
    // InitFromVariable.
    if (values != m_values) ++m_nChanges;
    m_values = std::move(values);
}

void CZARN_DemoLinkedControl::ShowValues(const char*, const LONG* plValues, int nCount) {
    ++m_nShows;
    Take(plValues, nCount);
}

void CZARN_DemoLinkedControl::InitFromVariable(const char*, SHORT, const LONG* plValues, int nCount) {
    ++m_nInits;
    Take(plValues, nCount);
}
