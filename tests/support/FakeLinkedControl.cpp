#include "tests/support/FakeLinkedControl.h"

#include "platform/core/AllocationFaults.h"

namespace zarn::test {

// The host's control never runs out of memory: a fault armed for the control's allocations
// passes over what the fake takes.
void FakeLinkedControl::ShowValues(const char* pszVarName, const LONG* plValues, int nCount) {
    const zplat::HeapFaultPause pause;
    if (onCall) onCall();
    shown.push_back({pszVarName, std::vector<LONG>(plValues, plValues + nCount)});
}

void FakeLinkedControl::InitFromVariable(const char* pszVarName, SHORT sIndex, const LONG* plValues,
                                         int nCount) {
    const zplat::HeapFaultPause pause;
    if (onCall) onCall();
    initialised.push_back({pszVarName, sIndex, std::vector<LONG>(plValues, plValues + nCount)});
}

}  // namespace zarn::test
