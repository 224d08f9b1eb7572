/*
 * Defines the single counter the header's inline functions read and advance.
 */
#include "outside/ZARN_LayoutGeneration.h"

std::atomic<std::uint64_t> zarn::detail::g_nMemberLayoutGeneration{0};
