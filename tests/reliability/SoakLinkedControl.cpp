/*
 * Turns each call a variable makes on a linked control into one event at the end of the shared
 * log, stamped with the simulated time and the lock depth at the moment of the call.
 */
#include "tests/reliability/SoakLinkedControl.h"

namespace zarn::test {

void SoakLinkedControl::ShowValues(const char* pszVarName, const LONG* plValues, int nCount) {
    SoakEvent event = MakeSoakEvent(ESoakEvent::Shown, SoakNowMs(), zplat::CriticalSectionDepth(m_pLock));
    event.strControl = m_strName;
    event.strVariable = pszVarName;
    // Copies the values into the event, so the log does not depend on the caller's array
    // afterwards; plValues must hold nCount values.
    event.values.assign(plValues, plValues + nCount);
    m_events.push_back(std::move(event));
}

void SoakLinkedControl::InitFromVariable(const char* pszVarName, SHORT sIndex, const LONG* plValues,
                                         int nCount) {
    SoakEvent event =
        MakeSoakEvent(ESoakEvent::Initialised, SoakNowMs(), zplat::CriticalSectionDepth(m_pLock), sIndex);
    event.strControl = m_strName;
    event.strVariable = pszVarName;
    event.values.assign(plValues, plValues + nCount);
    m_events.push_back(std::move(event));
}

}  // namespace zarn::test
