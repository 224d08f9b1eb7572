// A host control of the soak: it records, as events, every show and initialisation its
// variables give it, with the registry lock's depth at that moment.
#pragma once

#include <string>

#include "outside/ZARN_LinkedControl.h"
#include "platform/core/CriticalSection.h"
#include "tests/reliability/SoakEvent.h"

namespace zarn::test {

class SoakLinkedControl final : public IZARN_LinkedControl {
public:
    SoakLinkedControl(std::string strName, SoakEventLog& events, const CRITICAL_SECTION* pLock)
        : m_strName(std::move(strName)), m_events(events), m_pLock(pLock) {}

    void ShowValues(const char* pszVarName, const LONG* plValues, int nCount) override;
    void InitFromVariable(const char* pszVarName, SHORT sIndex, const LONG* plValues, int nCount) override;

    const std::string& Name() const { return m_strName; }
    LONG_PTR AsLinkPointer() { return reinterpret_cast<LONG_PTR>(static_cast<IZARN_LinkedControl*>(this)); }

private:
    std::string m_strName;
    SoakEventLog& m_events;
    const CRITICAL_SECTION* m_pLock;
};

}  // namespace zarn::test
