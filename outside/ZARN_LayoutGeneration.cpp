#include "outside/ZARN_LayoutGeneration.h"

#include <atomic>

namespace {

std::atomic<std::uint64_t> g_nMemberLayoutGeneration{0};

}  // namespace

std::uint64_t zarn::MemberLayoutGeneration() {
    return g_nMemberLayoutGeneration.load(std::memory_order_acquire);
}

void zarn::MoveMemberLayoutGeneration() {
    g_nMemberLayoutGeneration.fetch_add(1, std::memory_order_acq_rel);
}
