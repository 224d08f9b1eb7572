// A source and a target buffer for a copy, placed fairly: both start on a cache line, and the
// target's distance from the source, modulo the 4 KiB page, is far from zero. When a store and a
// later load agree in their low 12 address bits, the processor takes the load as dependent on
// the store (4K aliasing), and a copy between buffers a few bytes apart modulo 4 KiB crawls (on
// some processors more than ten times slower). Two heap blocks allocated one after the other sit
// just so, which is why a benchmark never copies between plain vectors.
#pragma once

#include <cstddef>

#include "platform/core/WinTypes.h"

namespace zarn::bench {

class CopyBuffers {
public:
    // The rule every pair keeps: the distance modulo 4096 stays at least this far from 0 on
    // either side (four cache lines, wider than any copy loop's stride).
    static constexpr std::size_t kPage = 4096;
    static constexpr std::size_t kMinPageDistance = 256;
    static constexpr std::size_t kLine = 64;

    // Both hold nBytes; the source is filled with fill.
    CopyBuffers(std::size_t nBytes, BYTE fill);
    ~CopyBuffers();
    CopyBuffers(const CopyBuffers&) = delete;
    CopyBuffers& operator=(const CopyBuffers&) = delete;

    BYTE* Source() const { return m_pSource; }
    BYTE* Target() const { return m_pTarget; }
    std::size_t Size() const { return m_nBytes; }

    // Aborts with a message when the two buffers break the rule above.
    static void CheckPlacement(const void* pSource, const void* pTarget);
    // The distance half of the rule alone, for a target that malloc places (a fresh string).
    static bool IsApart(const void* pSource, const void* pTarget);

private:
    std::size_t m_nBytes;
    BYTE* m_pArena;
    BYTE* m_pSource;
    BYTE* m_pTarget;
};

}  // namespace zarn::bench
