#include "tests/support/FakeLinkedControl.h"

namespace zarn::test {

void FakeLinkedControl::ShowValues(const char* pszVarName, const LONG* plValues, int nCount) {
    if (onCall) onCall();
    shown.push_back({pszVarName, std::vector<LONG>(plValues, plValues + nCount)});
}

void FakeLinkedControl::InitFromVariable(const char* pszVarName, SHORT sIndex, const LONG* plValues,
                                         int nCount) {
    if (onCall) onCall();
    initialised.push_back({pszVarName, sIndex, std::vector<LONG>(plValues, plValues + nCount)});
}

}  // namespace zarn::test
