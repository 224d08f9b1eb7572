/*
 * Registers one handler that records into the fake's own members and returns 1 whether or not a
 * result holder came with the call.
 */
#include "tests/support/FakeDisplayManager.h"

#include <cstring>

namespace zarn::test {

FakeDisplayManager::FakeDisplayManager() {
    AddMethod("AppendDescription", ZARN_FORM_APPENDDESCRIPTION,
              [this](void* pResult, const ZARN_ArgList& args) {
                  const char* pszText = args.GetText(0);
                  // A null text is kept as an empty entry, since a std::string can't be built from
                  // null.
                  descriptions.push_back(pszText != nullptr ? pszText : "");
                  if (pResult != nullptr) {
                      // The holder must have room for a whole ZARN_ScratchResult, as all of its
                      // bytes are overwritten.
                      std::memset(pResult, 0xA5, sizeof(ZARN_ScratchResult));
                  } else {
                      ++nWithoutHolder;
                  }
                  return 1;
              });
}

}  // namespace zarn::test
