// The member layout generation: a process-wide count that moves whenever anything a group's
// byte distribution relies on changes in any variable (its value count, where its values live,
// whether it is linked, a value size lowered from outside), so a group can keep what a polling
// pass needs of its members next to its element list and know when to take it afresh.
#pragma once

#include <cstdint>

namespace zarn {

// Never moves back.
std::uint64_t MemberLayoutGeneration();
void MoveMemberLayoutGeneration();

}  // namespace zarn
