// Variable names as hosts write them: words and numbers joined by "_", 16 to 20 bytes (longer
// than a std::string keeps inside itself, so every copy of one allocates), in mixed case
// ("Ch12_Eq_Band3_Gain", "AUX904_SEND7_LEVEL", "grp31_gate2_attack"). Every name differs from the
// others after upper-casing. The same count always gives the same names in the same order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zarn::bench {

std::vector<std::string> MakeRealisticNames(std::size_t nCount);

}  // namespace zarn::bench
