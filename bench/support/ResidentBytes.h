// The bytes of the program resident in memory (/proc/self/statm), for memory figures taken as
// differences. ReleaseFreedMemory hands what malloc holds free back to the system first, so that
// a difference counts the pages the work itself touched, not pages an earlier run left resident.
#pragma once

#include <cstddef>

namespace zarn::bench {

// Resident bytes, or 0 when the system does not say.
std::size_t ResidentBytes();
void ReleaseFreedMemory();

}  // namespace zarn::bench
