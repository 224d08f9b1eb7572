#include "platform/core/AllocationFaults.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace zplat {
namespace {

// Per process-wide site, how many allocations remain until the armed one (0: disarmed), and
// whether it fired. Allocations run on any thread, so the countdown is an atomic that never goes
// below zero.
std::array<std::atomic<int>, 2> g_countdown{};
std::array<std::atomic<bool>, 2> g_fired{};

// The Heap site is the calling thread's own: other threads (the error log's flusher, a host's
// second thread) allocate while a test counts, and must neither fail nor move the count. Plain
// values that need no construction, as operator new may ask for them at any time.
thread_local int t_heapCountdown = 0;
thread_local bool t_heapFired = false;
thread_local int t_heapPauses = 0;
thread_local long long t_heapCount = 0;

std::size_t Index(AllocSite site) {
    return static_cast<std::size_t>(site);
}

}  // namespace

void FailAllocation(AllocSite site, int nth) {
    const int n = nth < 1 ? 1 : nth;
    if (site == AllocSite::Heap) {
        t_heapCountdown = n;
        t_heapFired = false;
        return;
    }
    g_fired[Index(site)].store(false);
    g_countdown[Index(site)].store(n);
}

void ResetAllocationFaults() {
    for (std::atomic<int>& countdown : g_countdown) countdown.store(0);
    t_heapCountdown = 0;
}

bool ShouldFailAllocation(AllocSite site) {
    if (site == AllocSite::Heap) {
        if (t_heapPauses > 0) return false;
        ++t_heapCount;
        if (t_heapCountdown == 0 || --t_heapCountdown > 0) return false;
        t_heapFired = true;
        return true;
    }
    std::atomic<int>& countdown = g_countdown[Index(site)];
    int remaining = countdown.load(std::memory_order_relaxed);
    while (remaining > 0) {
        if (countdown.compare_exchange_weak(remaining, remaining - 1)) {
            if (remaining != 1) return false;
            g_fired[Index(site)].store(true);
            return true;
        }
    }
    return false;
}

bool AllocationFaultFired(AllocSite site) {
    if (site == AllocSite::Heap) return t_heapFired;
    return g_fired[Index(site)].load();
}

long long HeapAllocationCount() {
    return t_heapCount;
}

HeapFaultPause::HeapFaultPause() {
    ++t_heapPauses;
}

HeapFaultPause::~HeapFaultPause() {
    --t_heapPauses;
}

}  // namespace zplat
