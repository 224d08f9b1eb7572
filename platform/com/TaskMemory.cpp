#include "platform/com/TaskMemory.h"

#include <cstdlib>

#include "platform/core/AllocationFaults.h"

LPVOID CoTaskMemAlloc(std::size_t cb) {
    // malloc(0) may give null, which the caller would take for running out of memory.
    if (zplat::ShouldFailAllocation(zplat::AllocSite::Heap)) return nullptr;
    return std::malloc(cb == 0 ? 1 : cb);
}

LPVOID CoTaskMemRealloc(LPVOID pv, std::size_t cb) {
    if (pv == nullptr) return CoTaskMemAlloc(cb);
    if (cb == 0) {
        std::free(pv);
        return nullptr;
    }
    if (zplat::ShouldFailAllocation(zplat::AllocSite::Heap)) return nullptr;
    return std::realloc(pv, cb);
}

void CoTaskMemFree(LPVOID pv) {
    std::free(pv);
}
