// CRITICAL_SECTION: a lock that its owner thread may enter again. It also tells its owner and
// entry depth, so tests can prove that every path leaves exactly as often as it entered.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

struct CRITICAL_SECTION {
    std::mutex mutex;
    std::atomic<std::thread::id> owner{};
    std::atomic<int> waiters{0};  // threads queued behind the owner
    int depth = 0;                // touched only by the owner
    bool initialised = false;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION pcs);
// Deleting a section that is still entered is a fault of the caller and aborts.
void DeleteCriticalSection(LPCRITICAL_SECTION pcs);
void EnterCriticalSection(LPCRITICAL_SECTION pcs);
// Leaving a section that this thread does not own is a fault of the caller and aborts.
void LeaveCriticalSection(LPCRITICAL_SECTION pcs);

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
