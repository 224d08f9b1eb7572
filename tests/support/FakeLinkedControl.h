// A host control that records what its variable shows it, and can check that the registry lock
// is held while it is called.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "outside/ZARN_LinkedControl.h"

namespace zarn::test {

class FakeLinkedControl final : public IZARN_LinkedControl {
public:
    struct Shown {
        std::string strVarName;
        std::vector<LONG> values;
    };
    struct Initialised {
        std::string strVarName;
        SHORT sIndex;
        std::vector<LONG> values;
    };

    void ShowValues(const char* pszVarName, const LONG* plValues, int nCount) override;
    void InitFromVariable(const char* pszVarName, SHORT sIndex, const LONG* plValues, int nCount) override;

    // The pointer a host hands to LinkToVariable for this control.
    LONG_PTR AsLinkPointer() { return reinterpret_cast<LONG_PTR>(static_cast<IZARN_LinkedControl*>(this)); }

    std::vector<Shown> shown;
    std::vector<Initialised> initialised;
    // Called on every show or initialisation, before it is recorded.
    std::function<void()> onCall;
};

}  // namespace zarn::test
