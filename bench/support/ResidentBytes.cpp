/*
 * Takes the resident page count, the second field of statm, and multiplies it by the page size; a
 * failed open, parse or page size query gives 0.
 */
#include "bench/support/ResidentBytes.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace zarn::bench {

std::size_t ResidentBytes() {
    std::FILE* pFile = std::fopen("/proc/self/statm", "r");
    if (pFile == nullptr) return 0;
    unsigned long nSize = 0;
    unsigned long nResident = 0;
    const int nRead = std::fscanf(pFile, "%lu %lu", &nSize, &nResident);
    std::fclose(pFile);
    const long nPage = sysconf(_SC_PAGESIZE);
    return nRead == 2 && nPage > 0 ? nResident * static_cast<std::size_t>(nPage) : 0;
}

void ReleaseFreedMemory() {
    // 0 asks for no spare room at the heap's top.
    malloc_trim(0);
}

}  // namespace zarn::bench
