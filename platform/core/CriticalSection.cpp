#include "platform/core/CriticalSection.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::uint32_t kFree = 0;
constexpr std::uint32_t kHeldWithWaiters = 2;

bool OwnedByCaller(const CRITICAL_SECTION* pcs) {
    return pcs->ownerToken.load(std::memory_order_relaxed) == zplat::detail::CurrentThreadToken();
}

// Sleeps while the word still reads nExpected (the kernel checks that atomically with going to
// sleep, so a wake between the caller's look and the sleep is never lost); returns on a wake, a
// signal or a changed word alike, and the caller looks again.
void FutexWait(std::atomic<std::uint32_t>& rWord, std::uint32_t nExpected) {
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&rWord), FUTEX_WAIT_PRIVATE, nExpected, nullptr,
            nullptr, 0);
}

void FutexWakeOne(std::atomic<std::uint32_t>& rWord) {
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&rWord), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
                  std::atomic<std::uint32_t>::is_always_lock_free,
              "the futex word is the atomic itself");

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION pcs) {
    if (pcs == nullptr) zplat::detail::CriticalSectionFault("InitializeCriticalSection of a null section");
    if (pcs->state.load() != kFree)
        zplat::detail::CriticalSectionFault("InitializeCriticalSection of a section that is held");
    pcs->depth = 0;
    pcs->initialised = true;
}

void DeleteCriticalSection(LPCRITICAL_SECTION pcs) {
    if (pcs == nullptr) zplat::detail::CriticalSectionFault("DeleteCriticalSection of a null section");
    if (pcs->state.load() != kFree)
        zplat::detail::CriticalSectionFault("DeleteCriticalSection of a section that is held");
    pcs->initialised = false;
}

namespace zplat {

namespace detail {

// A misused section means the caller's locking is broken; going on could corrupt what the
// section guards, so the process stops with the reason.
void CriticalSectionFault(const char* what) {
    std::fprintf(stderr, "CRITICAL_SECTION fault: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

// The word says "held with waiters" whenever a thread may be parked, so the holder's leave wakes
// one. A thread that takes the section from here leaves that mark on it (it cannot know whether
// others still sleep); at worst one leave makes a wake that finds nobody. A woken thread competes
// with newcomers for the section as a plain mutex's waiters do.
void EnterContendedCriticalSection(LPCRITICAL_SECTION pcs) {
    pcs->waiters.fetch_add(1, std::memory_order_relaxed);
    while (pcs->state.exchange(kHeldWithWaiters, std::memory_order_acquire) != kFree)
        FutexWait(pcs->state, kHeldWithWaiters);
    pcs->waiters.fetch_sub(1, std::memory_order_relaxed);
}

void WakeCriticalSectionWaiter(LPCRITICAL_SECTION pcs) {
    FutexWakeOne(pcs->state);
}

}  // namespace detail

int CriticalSectionDepth(const CRITICAL_SECTION* pcs) {
    if (pcs == nullptr || !OwnedByCaller(pcs)) return 0;
    return pcs->depth;
}

std::thread::id CriticalSectionOwner(const CRITICAL_SECTION* pcs) {
    // owner keeps the last holder's id after it left: a free section has none.
    if (pcs == nullptr || pcs->state.load() == kFree) return std::thread::id();
    return pcs->owner.load();
}

int CriticalSectionWaiters(const CRITICAL_SECTION* pcs) {
    return pcs != nullptr ? pcs->waiters.load(std::memory_order_relaxed) : 0;
}

bool CriticalSectionHeld(const CRITICAL_SECTION* pcs) {
    return pcs != nullptr && pcs->state.load() != kFree;
}

}  // namespace zplat
