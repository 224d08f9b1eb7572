/*
 * Turns a timespec into local date, time and milliseconds, keeping the text up to the seconds
 * between calls, so the calendar conversion runs again only when the second differs from the
 * cached one.
 */
#include "outside/detail/ZARN_ErrorLogTimeStamp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zarn {

// Returns the bytes written, at most kMaxSize, with no terminating null.
std::size_t ErrorLogTimeStamp::Write(const timespec& t, char* pOut) {
    if (!m_bCached || t.tv_sec != m_nCachedSecond) Cache(t.tv_sec);
    std::memcpy(pOut, m_szSeconds, m_nSecondsSize);
    // Cut off, not rounded: 987654321 ns gives 987, stored as '9', '8', '7'.
    const auto nMillis = static_cast<unsigned>(t.tv_nsec / 1000000) % 1000u;
    char* p = pOut + m_nSecondsSize;
    p[0] = '.';
    p[1] = static_cast<char>('0' + nMillis / 100);
    p[2] = static_cast<char>('0' + nMillis / 10 % 10);
    p[3] = static_cast<char>('0' + nMillis % 10);
    return m_nSecondsSize + 4;
}

void ErrorLogTimeStamp::Cache(std::time_t nSecond) {
    std::tm local{};
    localtime_r(&nSecond, &local);
    const int nSize =
        std::snprintf(m_szSeconds, sizeof m_szSeconds, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    // The milliseconds need four more bytes.
    m_nSecondsSize = nSize < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(nSize), kMaxSize - 4);
    m_nCachedSecond = nSecond;
    m_bCached = true;
}

}  // namespace zarn
