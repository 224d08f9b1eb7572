#include "platform/core/AllocationFaults.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace zplat {
namespace {

// Per site, how many allocations remain until the armed one (0: disarmed). Allocations run on
// any thread, so the countdown is an atomic that never goes below zero.
std::array<std::atomic<int>, 2> g_countdown{};

std::atomic<int>& CountdownOf(AllocSite site) {
    return g_countdown[static_cast<std::size_t>(site)];
}

}  // namespace

void FailAllocation(AllocSite site, int nth) {
    CountdownOf(site).store(nth < 1 ? 1 : nth);
}

void ResetAllocationFaults() {
    for (std::atomic<int>& countdown : g_countdown) countdown.store(0);
}

bool ShouldFailAllocation(AllocSite site) {
    std::atomic<int>& countdown = CountdownOf(site);
    int remaining = countdown.load(std::memory_order_relaxed);
    while (remaining > 0) {
        if (countdown.compare_exchange_weak(remaining, remaining - 1)) return remaining == 1;
    }
    return false;
}

}  // namespace zplat
