#include "bench/support/CacheEviction.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace zarn::bench {
namespace {

constexpr std::size_t kLine = 64;
constexpr std::size_t kMinBytes = std::size_t{32} << 20;
constexpr std::size_t kTimesLastLevel = 4;

// A size as the kernel writes it in the cache description: "512K", "8192K", "32M".
std::size_t ParseCacheSize(const std::string& text) {
    char* pEnd = nullptr;
    const unsigned long long nValue = std::strtoull(text.c_str(), &pEnd, 10);
    if (pEnd == text.c_str()) return 0;
    switch (*pEnd) {
        case 'K':
            return static_cast<std::size_t>(nValue) << 10;
        case 'M':
            return static_cast<std::size_t>(nValue) << 20;
        case 'G':
            return static_cast<std::size_t>(nValue) << 30;
        default:
            return static_cast<std::size_t>(nValue);
    }
}

}  // namespace

std::size_t CacheEviction::LastLevelCacheBytes() {
    std::size_t nLargest = 0;
    for (int i = 0; i < 16; ++i) {
        std::ifstream file("/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(i) + "/size");
        std::string text;
        if (!(file >> text)) break;
        nLargest = std::max(nLargest, ParseCacheSize(text));
    }
    if (nLargest == 0) {
        const long nLevel3 = sysconf(_SC_LEVEL3_CACHE_SIZE);
        const long nLevel2 = sysconf(_SC_LEVEL2_CACHE_SIZE);
        nLargest = static_cast<std::size_t>(std::max({0L, nLevel3, nLevel2}));
    }
    return nLargest;
}

CacheEviction::CacheEviction()
    : m_nBytes(std::max(kMinBytes, kTimesLastLevel * LastLevelCacheBytes())),
      m_pBuffer(static_cast<unsigned char*>(std::aligned_alloc(4096, m_nBytes))) {
    if (m_pBuffer == nullptr) std::abort();
    std::memset(m_pBuffer, 1, m_nBytes);
}

CacheEviction::~CacheEviction() {
    std::free(m_pBuffer);
}

void CacheEviction::Evict() {
    // A write to every line makes each one the cache's own (modified), so it must displace
    // whatever the caches held, at every level.
    volatile unsigned char* p = m_pBuffer;
    for (std::size_t i = 0; i < m_nBytes; i += kLine) p[i] = static_cast<unsigned char>(p[i] + 1);
}

}  // namespace zarn::bench
