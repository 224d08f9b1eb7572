// Cold caches for a benchmark: a walk over a buffer several times the size of the processor's
// last-level cache, writing every cache line, leaves nothing of what ran before in any cache
// (nor in the TLB). Called outside the timed part of an iteration.
#pragma once

#include <cstddef>

namespace zarn::bench {

class CacheEviction {
public:
    CacheEviction();
    ~CacheEviction();
    CacheEviction(const CacheEviction&) = delete;
    CacheEviction& operator=(const CacheEviction&) = delete;

    void Evict();
    std::size_t BufferBytes() const { return m_nBytes; }

    // The largest cache the machine reports (the last level), or 0 when it reports none.
    static std::size_t LastLevelCacheBytes();

private:
    std::size_t m_nBytes;
    unsigned char* m_pBuffer;
};

}  // namespace zarn::bench
