// The host's display manager as tests see it: every description handed over by
// "AppendDescription" is recorded.
#pragma once

#include <string>
#include <vector>

#include "outside/CZARN_OleWndEx.h"

namespace zarn::test {

class FakeDisplayManager final : public CZARN_OleWndEx {
public:
    FakeDisplayManager();
    std::vector<std::string> descriptions;
};

}  // namespace zarn::test
