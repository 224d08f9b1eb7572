#include "outside/CZARN_ValueCount.h"

#include <atomic>

#include "outside/ZARN_LayoutGeneration.h"

namespace {

std::atomic<std::uint64_t> g_nValueCountGeneration{0};

}  // namespace

std::uint64_t zarn::ValueCountGeneration() {
    return g_nValueCountGeneration.load(std::memory_order_acquire);
}

CZARN_ValueCount& CZARN_ValueCount::operator=(SHORT sValue) {
    // Writing the same count again changes nothing a group computes from it, so it keeps
    // every group's cached length valid.
    if (sValue != m_sValue) {
        m_sValue = sValue;
        g_nValueCountGeneration.fetch_add(1, std::memory_order_acq_rel);
        zarn::MoveMemberLayoutGeneration();
    }
    return *this;
}
