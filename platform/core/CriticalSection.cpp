#include "platform/core/CriticalSection.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A misused section means the caller's locking is broken; going on could corrupt what the
// section guards, so the process stops with the reason.
[[noreturn]] void Fatal(const char* what) {
    std::fprintf(stderr, "CRITICAL_SECTION fault: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

// The owner is read without ordering: a thread only ever finds its own id there if it stored
// it itself, and its own stores are always visible to it.
bool OwnedByCaller(const CRITICAL_SECTION* pcs) {
    return pcs->owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION pcs) {
    if (pcs == nullptr) Fatal("InitializeCriticalSection of a null section");
    if (pcs->owner.load() != std::thread::id()) Fatal("InitializeCriticalSection of a section that is held");
    pcs->depth = 0;
    pcs->initialised = true;
}

void DeleteCriticalSection(LPCRITICAL_SECTION pcs) {
    if (pcs == nullptr) Fatal("DeleteCriticalSection of a null section");
    if (pcs->owner.load() != std::thread::id()) Fatal("DeleteCriticalSection of a section that is held");
    pcs->initialised = false;
}

void EnterCriticalSection(LPCRITICAL_SECTION pcs) {
    if (pcs == nullptr || !pcs->initialised) Fatal("EnterCriticalSection of a section not initialised");
    if (OwnedByCaller(pcs)) {
        ++pcs->depth;
        return;
    }
    // Only a thread that finds the section taken counts itself as waiting: an uncontended entry
    // stays one atomic operation.
    if (!pcs->mutex.try_lock()) {
        pcs->waiters.fetch_add(1, std::memory_order_relaxed);
        pcs->mutex.lock();
        pcs->waiters.fetch_sub(1, std::memory_order_relaxed);
    }
    pcs->owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    pcs->depth = 1;
}

void LeaveCriticalSection(LPCRITICAL_SECTION pcs) {
    if (pcs == nullptr) Fatal("LeaveCriticalSection of a null section");
    if (!OwnedByCaller(pcs)) Fatal("LeaveCriticalSection by a thread that does not own the section");
    if (--pcs->depth > 0) return;
    pcs->owner.store(std::thread::id(), std::memory_order_relaxed);
    pcs->mutex.unlock();
}

namespace zplat {

int CriticalSectionDepth(const CRITICAL_SECTION* pcs) {
    if (pcs == nullptr || !OwnedByCaller(pcs)) return 0;
    return pcs->depth;
}

std::thread::id CriticalSectionOwner(const CRITICAL_SECTION* pcs) {
    return pcs != nullptr ? pcs->owner.load() : std::thread::id();
}

int CriticalSectionWaiters(const CRITICAL_SECTION* pcs) {
    return pcs != nullptr ? pcs->waiters.load(std::memory_order_relaxed) : 0;
}

bool CriticalSectionHeld(const CRITICAL_SECTION* pcs) {
    return pcs != nullptr && pcs->owner.load() != std::thread::id();
}

}  // namespace zplat
