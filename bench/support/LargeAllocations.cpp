/*
 * Replaces the global operator new and delete so that single and array allocations both go through
 * one malloc wrapper, which counts blocks while a threshold is set. Threshold, count and last
 * address are globals shared by all LargeAllocations objects: constructing one restarts the count
 * and destroying one stops it, so their lifetimes must not overlap.
 */
#include "bench/support/LargeAllocations.h"

#include <cstdlib>
#include <new>

namespace {

// 0: not counting.
std::size_t g_nMinBytes = 0;
int g_nCount = 0;
const void* g_pLast = nullptr;

void* Allocate(std::size_t nBytes) {
    // malloc(0) may return null, which would pass for a failure here.
    void* p = std::malloc(nBytes == 0 ? 1 : nBytes);
    if (p == nullptr) throw std::bad_alloc();
    if (g_nMinBytes != 0 && nBytes >= g_nMinBytes) {
        ++g_nCount;
        g_pLast = p;
    }
    return p;
}

}  // namespace

void* operator new(std::size_t nBytes) {
    return Allocate(nBytes);
}
void* operator new[](std::size_t nBytes) {
    return Allocate(nBytes);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace zarn::bench {

LargeAllocations::LargeAllocations(std::size_t nMinBytes) {
    // 0 would switch counting off, so it becomes 1.
    g_nMinBytes = nMinBytes == 0 ? 1 : nMinBytes;
    g_nCount = 0;
    g_pLast = nullptr;
}

LargeAllocations::~LargeAllocations() {
    g_nMinBytes = 0;
}

int LargeAllocations::Count() const {
    return g_nCount;
}

const void* LargeAllocations::Last() const {
    return g_pLast;
}

}  // namespace zarn::bench
