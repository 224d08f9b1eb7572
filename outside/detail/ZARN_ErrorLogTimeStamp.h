// ErrorLogTimeStamp: the "YYYY-MM-DD HH:MM:SS.mmm" that starts each line of the error log, in
// local time. The date and time of day change once a second, so they are worked out once a
// second and kept; only the milliseconds are written for every entry.
#pragma once

#include <cstddef>
#include <ctime>

namespace zarn {

class ErrorLogTimeStamp {
public:
    // Room for any stamp: a year past 9999 takes more than four digits.
    static constexpr std::size_t kMaxSize = 64;

    // Writes the stamp of the wall-clock time t to pOut (kMaxSize bytes, no terminating zero)
    // and returns its length, 23 for the years 0 to 9999. Not thread-safe: one per log, used
    // under its lock.
    std::size_t Write(const timespec& t, char* pOut);

private:
    void Cache(std::time_t nSecond);

    std::time_t m_nCachedSecond = 0;
    bool m_bCached = false;
    std::size_t m_nSecondsSize = 0;  // "YYYY-MM-DD HH:MM:SS"
    char m_szSeconds[kMaxSize] = {};
};

}  // namespace zarn
