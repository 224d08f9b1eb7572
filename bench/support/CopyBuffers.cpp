/*
 * Lays out a source and a target for copy measurements in one owned allocation, so that their
 * offsets within a page are fixed by arithmetic and not by the allocator. The constructor fills
 * both, then has the placement checked, and a failed allocation or check aborts the program.
 */
#include "bench/support/CopyBuffers.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zarn::bench {

CopyBuffers::CopyBuffers(std::size_t nBytes, BYTE fill) : m_nBytes(nBytes) {
    // One page-aligned arena: the source at its start, the target half a page past the first
    // page boundary after the source's end.
    const std::size_t nSourcePages = (nBytes + kPage - 1) / kPage;
    // With 4096-byte pages, 5000 bytes take 2 source pages, so the target starts at 8192 + 2048 =
    // 10240.
    const std::size_t nTargetOffset = nSourcePages * kPage + kPage / 2;
    // Rounded up because aligned_alloc wants a multiple of the alignment: 15240 bytes become
    // 16384.
    const std::size_t nArena = (nTargetOffset + nBytes + kPage - 1) / kPage * kPage;
    m_pArena = static_cast<BYTE*>(std::aligned_alloc(kPage, nArena));
    if (m_pArena == nullptr) std::abort();
    m_pSource = m_pArena;
    m_pTarget = m_pArena + nTargetOffset;
    std::memset(m_pSource, fill, nBytes);
    // Writing the target here also takes its first-touch page faults before any copy.
    std::memset(m_pTarget, 0, nBytes);
    CheckPlacement(m_pSource, m_pTarget);
}

CopyBuffers::~CopyBuffers() {
    std::free(m_pArena);
}

bool CopyBuffers::IsApart(const void* pSource, const void* pTarget) {
    const auto nSource = reinterpret_cast<std::uintptr_t>(pSource);
    const auto nTarget = reinterpret_cast<std::uintptr_t>(pTarget);
    // Unsigned wrap-around keeps this right when the target lies below the source, as the page
    // size is a power of two.
    const std::size_t nDistance = (nTarget - nSource) % kPage;
    return nDistance >= kMinPageDistance && nDistance <= kPage - kMinPageDistance;
}

void CopyBuffers::CheckPlacement(const void* pSource, const void* pTarget) {
    const auto nSource = reinterpret_cast<std::uintptr_t>(pSource);
    const auto nTarget = reinterpret_cast<std::uintptr_t>(pTarget);
    const std::size_t nDistance = (nTarget - nSource) % kPage;
    const bool bAligned = nSource % kLine == 0 && nTarget % kLine == 0;
    if (bAligned && IsApart(pSource, pTarget)) return;
    std::fprintf(stderr,
                 "bench: copy buffers placed unfairly (source %% 64 = %zu, target %% 64 = %zu, "
                 "distance %% 4096 = %zu; the rule: both on a cache line, distance within %zu..%zu)\n",
                 static_cast<std::size_t>(nSource % kLine), static_cast<std::size_t>(nTarget % kLine),
                 nDistance, kMinPageDistance, kPage - kMinPageDistance);
    std::abort();
}

}  // namespace zarn::bench
