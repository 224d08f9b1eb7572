// The member layout generation: a process-wide count that moves whenever anything a group's
// byte distribution relies on changes in any variable (its value count, where its values live,
// whether it is linked, a value size lowered from outside), so a group can keep what a polling
// pass needs of its members next to its element list and know when to take it afresh.
#pragma once

#include <atomic>
#include <cstdint>

namespace zarn {

namespace detail {
extern std::atomic<std::uint64_t> g_nMemberLayoutGeneration;
}  // namespace detail

// Never moves back. Read after every control a pass calls, so it is inline.
inline std::uint64_t MemberLayoutGeneration() {
    return detail::g_nMemberLayoutGeneration.load(std::memory_order_acquire);
}
inline void MoveMemberLayoutGeneration() {
    detail::g_nMemberLayoutGeneration.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace zarn
