// The task allocator: memory that one side of an interface allocates and the other frees, such as
// the text StringFromCLSID and ProgIDFromCLSID hand out. Every block of it is freed with
// CoTaskMemFree, whichever module allocated it. The functions have C linkage: hosts written in C
// call them too (zarn/zarn_com.h).
#pragma once

#include <cstddef>

#include "platform/com/ComBase.h"

extern "C" {
// A block of cb bytes, null when memory runs out. A request for 0 bytes still gives a block.
LPVOID CoTaskMemAlloc(std::size_t cb);
// Resizes pv, keeping its content up to the smaller size. A null pv allocates; a size of 0 frees
// pv and gives null. When memory runs out the result is null and pv stays as it was.
LPVOID CoTaskMemRealloc(LPVOID pv, std::size_t cb);
// Frees a block of the task allocator; null is ignored.
void CoTaskMemFree(LPVOID pv);
}  // extern "C"
