// The host's display manager as tests see it: every description handed over by
// "AppendDescription" is recorded. Given a result holder, it fills the whole of it, as the call
// form lets a tool do with a scratch holder; the calls that came without one are counted.
#pragma once

#include <string>
#include <vector>

#include "outside/CZARN_OleWndEx.h"

namespace zarn::test {

class FakeDisplayManager final : public CZARN_OleWndEx {
public:
    FakeDisplayManager();
    std::vector<std::string> descriptions;
    int nWithoutHolder = 0;
};

}  // namespace zarn::test
