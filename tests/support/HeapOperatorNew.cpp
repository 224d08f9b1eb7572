// A global operator new for the programs that count or fail allocations (compiled into each such
// program, never into a library): every allocation of the calling thread counts at the Heap
// fault site (zplat::HeapAllocationCount), and an armed one fails as the heap running dry would
// (std::bad_alloc, or null for the nothrow forms). The blocks come from the C heap, so the
// sanitizers still see every one. Under valgrind, whose allocator takes this one's place,
// nothing counts.
#include <cstddef>
#include <cstdlib>
#include <new>

#include "platform/core/AllocationFaults.h"

namespace {

void* Allocate(std::size_t nSize) {
    if (zplat::ShouldFailAllocation(zplat::AllocSite::Heap)) throw std::bad_alloc();
    void* p = std::malloc(nSize == 0 ? 1 : nSize);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void* AllocateAligned(std::size_t nSize, std::align_val_t alignment) {
    if (zplat::ShouldFailAllocation(zplat::AllocSite::Heap)) throw std::bad_alloc();
    std::size_t nAlign = static_cast<std::size_t>(alignment);
    if (nAlign < sizeof(void*)) nAlign = sizeof(void*);
    void* p = nullptr;
    if (posix_memalign(&p, nAlign, nSize == 0 ? 1 : nSize) != 0) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t nSize) {
    return Allocate(nSize);
}
void* operator new[](std::size_t nSize) {
    return Allocate(nSize);
}
void* operator new(std::size_t nSize, const std::nothrow_t&) noexcept {
    try {
        return Allocate(nSize);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t nSize, const std::nothrow_t&) noexcept {
    return ::operator new(nSize, std::nothrow);
}
void* operator new(std::size_t nSize, std::align_val_t alignment) {
    return AllocateAligned(nSize, alignment);
}
void* operator new[](std::size_t nSize, std::align_val_t alignment) {
    return AllocateAligned(nSize, alignment);
}
void* operator new(std::size_t nSize, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(nSize, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t nSize, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return ::operator new(nSize, alignment, std::nothrow);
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
