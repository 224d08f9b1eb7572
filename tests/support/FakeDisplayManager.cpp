/*
 * Keeps each text given to "AppendDescription", in call order.
 */
#include "tests/support/FakeDisplayManager.h"

namespace zarn::test {

FakeDisplayManager::FakeDisplayManager() {
    AddMethod("AppendDescription", ZARN_FORM_APPENDDESCRIPTION, [this](void*, const ZARN_ArgList& args) {
        const char* pszText = args.GetText(0);
        // A std::string can't be built from null, so null becomes empty.
        descriptions.push_back(pszText != nullptr ? pszText : "");
        return 1;
    });
}

}  // namespace zarn::test
