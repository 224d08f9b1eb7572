// One line on where the figures come from: the processor's model, its cores, the compiler and the
// build type, so that every summary says which machine and build its ratios belong to.
#pragma once

#include <string>

namespace zarn::bench {

std::string MachineDescription();

}  // namespace zarn::bench
