/*
 * Picks one way of counting the heap and reads it. Sanitizer builds are settled by the
 * preprocessor, valgrind at run time, so the same plain binary can report either Malloc or
 * Valgrind. LiveHeapBytes repeats the conditions of HeapCount, and the two must change together or
 * a figure is printed under the wrong counter's name. No state is kept here, so growth is the
 * difference of two readings.
 */
#include "tests/reliability/HeapGrowthWatch.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define ZARN_SOAK_ASAN 1
#elif defined(__SANITIZE_THREAD__)
#define ZARN_SOAK_TSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Nested, because a preprocessor without __has_feature could not parse the call in the same
// condition.
#define ZARN_SOAK_ASAN 1
#elif __has_feature(thread_sanitizer)
#define ZARN_SOAK_TSAN 1
#endif
#endif

#if defined(ZARN_SOAK_ASAN) || defined(ZARN_SOAK_TSAN)
// The sanitizer's run-time counts what its allocator has handed out; g++ ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#include <valgrind/valgrind.h>
#define ZARN_SOAK_VALGRIND_HEADERS 1
#endif

namespace zarn::test {

EHeapCount HeapCount() {
#if defined(ZARN_SOAK_ASAN)
    return EHeapCount::AddressSanitizer;
#elif defined(ZARN_SOAK_TSAN)
    return EHeapCount::ThreadSanitizer;
#else
#if defined(ZARN_SOAK_VALGRIND_HEADERS)
    if (RUNNING_ON_VALGRIND) return EHeapCount::Valgrind;
#endif
    return EHeapCount::Malloc;
#endif
}

const char* HeapCountName(EHeapCount eCount) {
    switch (eCount) {
        case EHeapCount::Malloc:
            return "malloc";
        case EHeapCount::AddressSanitizer:
            return "asan";
        case EHeapCount::ThreadSanitizer:
            return "tsan";
        case EHeapCount::Valgrind:
            return "valgrind";
    }
    return "?";
}

std::size_t LiveHeapBytes() {
#if defined(ZARN_SOAK_ASAN) || defined(ZARN_SOAK_TSAN)
    return __sanitizer_get_current_allocated_bytes();
#else
#if defined(ZARN_SOAK_VALGRIND_HEADERS)
    if (RUNNING_ON_VALGRIND) {
        // Every block still allocated is found by the search: lost, possibly lost or reachable.
        VALGRIND_DO_QUICK_LEAK_CHECK;
        unsigned long nLeaked = 0, nDubious = 0, nReachable = 0, nSuppressed = 0;
        // Reports what the leak search found, so the search has to run first.
        VALGRIND_COUNT_LEAKS(nLeaked, nDubious, nReachable, nSuppressed);
        // Suppressed blocks are still allocated, so they count too.
        return nLeaked + nDubious + nReachable + nSuppressed;
    }
#endif
    // In use in the arenas, and in blocks the allocator mapped on their own.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::optional<std::size_t> ResidentBytes() {
    if (HeapCount() != EHeapCount::Malloc) return std::nullopt;
    std::FILE* pFile = std::fopen("/proc/self/statm", "r");
    if (pFile == nullptr) return std::nullopt;
    unsigned long nSize = 0, nResident = 0;
    const int nRead = std::fscanf(pFile, "%lu %lu", &nSize, &nResident);
    std::fclose(pFile);
    // With fewer than two numbers nResident may still be 0, which would pass for a reading.
    if (nRead != 2) return std::nullopt;
    // statm counts pages: 2500 pages of 4096 bytes give 10240000.
    return static_cast<std::size_t>(nResident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace zarn::test
