/*
 * Adds the user and system time that getrusage reports for the calling thread, joining whole
 * seconds and microseconds.
 */
#include "bench/support/ThreadCpuTime.h"

#include <sys/resource.h>

namespace zarn::bench {

double ThreadCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace zarn::bench
