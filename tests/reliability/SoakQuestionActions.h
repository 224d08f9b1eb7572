// What the host does from inside a processor question's loop, drawn from the question's
// script: the simulated host and the model both read it from here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/WinTypes.h"
#include "tests/reliability/SoakDescriptions.h"

namespace zarn::test {

struct SoakQuestionWrite {
    std::string strName;  // in lower case: the registry finds names in any case
    LONG lValue;
    int nPos;
};

inline SoakQuestionWrite QuestionWrite(std::uint64_t nDraw) {
    const std::vector<std::string>& names = SoakVariableNames();
    std::string strName = names[nDraw % names.size()];
    for (char& c : strName)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return {strName, static_cast<LONG>((nDraw >> 16) & 0xFFFF) - 0x8000, static_cast<int>((nDraw >> 8) % 3)};
}

struct SoakQuestionLoad {
    const SoakDescription* pDescription;
    bool bHostBox;  // whether the host names a host-styled box for this load
};

inline SoakQuestionLoad QuestionLoad(std::uint64_t nDraw) {
    const std::vector<const SoakDescription*>& all = SoakDescriptions();
    return {all[nDraw % all.size()], ((nDraw >> 12) & 1) != 0};
}

}  // namespace zarn::test
