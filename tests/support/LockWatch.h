// Ways for a test to see that an operation holds a lock while it works, not only that it leaves
// it balanced: a call on another thread that must queue behind a lock the test holds, and caller
// memory that reports the lock's depth at the moment the operation first touches it.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/core/CriticalSection.h"

namespace zarn::test {

// Holds pcs on the calling thread and runs call on a thread of its own. When the call queues on
// the lock (as it must if it takes it), whileQueued runs, still under the lock, then the lock is
// let go and the call finishes. Returns whether the call queued; false means it ran to its end
// without waiting for the lock.
bool CallQueuesBehindLock(CRITICAL_SECTION* pcs, const std::function<void()>& call,
                          const std::function<void()>& whileQueued);

// One page of caller memory, closed to reads and writes once armed. The first touch of it stops
// the toucher, notes how deep the calling thread holds the watched lock, opens the page and lets
// the touch go on. One page may be armed at a time in the process.
class LockDepthPage {
public:
    explicit LockDepthPage(const CRITICAL_SECTION* pcsWatched);
    ~LockDepthPage();
    LockDepthPage(const LockDepthPage&) = delete;
    LockDepthPage& operator=(const LockDepthPage&) = delete;

    template <class T>
    T* As() const {
        return static_cast<T*>(m_pPage);
    }
    void Arm();
    bool Touched() const;
    // The watched lock's depth on the thread that first touched the page after Arm.
    int DepthAtFirstTouch() const;

private:
    void* m_pPage;
    std::size_t m_nSize;
};

}  // namespace zarn::test
