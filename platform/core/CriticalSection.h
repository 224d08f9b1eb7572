// CRITICAL_SECTION: a lock that its owner thread may enter again. It also tells its owner and
// entry depth, so tests can prove that every path leaves exactly as often as it entered.
//
// The lock is one word: free, held, or held with threads parked on it (a futex). Entering a free
// section, entering again and leaving are inline: one atomic operation to take it, one to give
// it back, none for a re-entry; only a thread that finds the section held by another goes into
// the library and parks until the holder leaves.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

struct CRITICAL_SECTION {
    std::atomic<std::uint32_t> state{0};    // 0 free, 1 held, 2 held and a thread may be parked
    std::atomic<const void*> ownerToken{};  // the holder's thread token (below), null when free
    std::atomic<std::thread::id> owner{};   // the last holder as a thread id, for reports
    const void* ownerIdToken = nullptr;     // whose id owner holds; read and written by holders only
    std::atomic<int> waiters{0};            // threads queued behind the owner
    int depth = 0;                          // touched only by the owner
    bool initialised = false;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION pcs);
// Deleting a section that is still entered is a fault of the caller and aborts.
void DeleteCriticalSection(LPCRITICAL_SECTION pcs);
inline void EnterCriticalSection(LPCRITICAL_SECTION pcs);
// Leaving a section that this thread does not own is a fault of the caller and aborts.
inline void LeaveCriticalSection(LPCRITICAL_SECTION pcs);

namespace zplat {

// How often the calling thread has entered pcs and not yet left it (0 when it is not the owner).
int CriticalSectionDepth(const CRITICAL_SECTION* pcs);
// True when some thread holds pcs.
bool CriticalSectionHeld(const CRITICAL_SECTION* pcs);
// The thread that holds pcs, or a default id when none does.
std::thread::id CriticalSectionOwner(const CRITICAL_SECTION* pcs);
// How many threads wait to enter pcs right now, so a test can tell that a call on another thread
// queued behind the lock it holds, instead of going on without it.
int CriticalSectionWaiters(const CRITICAL_SECTION* pcs);

namespace detail {

// A value that no two live threads share: the thread's own control block, read from the thread
// register without a call.
inline const void* CurrentThreadToken() {
#if defined(__x86_64__) || defined(__aarch64__)
    return __builtin_thread_pointer();
#else
    static thread_local const char token = 0;
    return &token;
#endif
}

// The slow paths of the inline functions below.
[[noreturn]] void CriticalSectionFault(const char* what);
// Waits, counted in waiters, until the section is free and takes it.
void EnterContendedCriticalSection(LPCRITICAL_SECTION pcs);
// Wakes one parked thread after the holder left.
void WakeCriticalSectionWaiter(LPCRITICAL_SECTION pcs);

}  // namespace detail

// Enters on construction and leaves on destruction, so every exit of a scope leaves once.
class CriticalSectionScope {
public:
    explicit CriticalSectionScope(LPCRITICAL_SECTION pcs) : m_pcs(pcs) { EnterCriticalSection(m_pcs); }
    ~CriticalSectionScope() {
        if (m_pcs != nullptr) LeaveCriticalSection(m_pcs);
    }
    CriticalSectionScope(const CriticalSectionScope&) = delete;
    CriticalSectionScope& operator=(const CriticalSectionScope&) = delete;
    // Leaves now, before the scope ends; the destructor then does nothing.
    void Leave() {
        if (m_pcs != nullptr) LeaveCriticalSection(m_pcs);
        m_pcs = nullptr;
    }

private:
    LPCRITICAL_SECTION m_pcs;
};

}  // namespace zplat

// The owner token is read without ordering: a thread only ever finds its own token there if it
// stored it itself, and its own stores are always visible to it. What the section guards is
// ordered by the state word: taken with acquire, given back with release.
inline void EnterCriticalSection(LPCRITICAL_SECTION pcs) {
    if (pcs == nullptr || !pcs->initialised)
        zplat::detail::CriticalSectionFault("EnterCriticalSection of a section not initialised");
    const void* pSelf = zplat::detail::CurrentThreadToken();
    if (pcs->ownerToken.load(std::memory_order_relaxed) == pSelf) {
        ++pcs->depth;
        return;
    }
    std::uint32_t nFree = 0;
    if (!pcs->state.compare_exchange_strong(nFree, 1, std::memory_order_acquire, std::memory_order_relaxed))
        zplat::detail::EnterContendedCriticalSection(pcs);
    pcs->ownerToken.store(pSelf, std::memory_order_relaxed);
    // The id (a call into the thread library) is written only when another thread held the
    // section last, so a thread that takes it again and again pays it once.
    if (pcs->ownerIdToken != pSelf) {
        pcs->owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
        pcs->ownerIdToken = pSelf;
    }
    pcs->depth = 1;
}

inline void LeaveCriticalSection(LPCRITICAL_SECTION pcs) {
    if (pcs == nullptr) zplat::detail::CriticalSectionFault("LeaveCriticalSection of a null section");
    if (pcs->ownerToken.load(std::memory_order_relaxed) != zplat::detail::CurrentThreadToken())
        zplat::detail::CriticalSectionFault("LeaveCriticalSection by a thread that does not own the section");
    if (--pcs->depth > 0) return;
    pcs->ownerToken.store(nullptr, std::memory_order_relaxed);
    if (pcs->state.exchange(0, std::memory_order_release) == 2) zplat::detail::WakeCriticalSectionWaiter(pcs);
}
