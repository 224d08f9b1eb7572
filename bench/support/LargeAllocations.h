// Counts the large blocks a program allocates with operator new while counting is on, and keeps
// the address of the last one: a benchmark checks with it how many copies of a large block its
// work makes (each copy into a fresh string or vector is one such allocation) and where the
// copy's target lies. A program that calls these functions gets the project's operator new and
// delete (malloc and free, as the library's own), which count; others keep the library's.
// Single-threaded counting only.
#pragma once

#include <cstddef>

namespace zarn::bench {

class LargeAllocations {
public:
    // Counts, from now until the object goes, every allocation of at least nMinBytes.
    explicit LargeAllocations(std::size_t nMinBytes);
    ~LargeAllocations();
    LargeAllocations(const LargeAllocations&) = delete;
    LargeAllocations& operator=(const LargeAllocations&) = delete;

    int Count() const;
    // The last block counted, or null.
    const void* Last() const;
};

}  // namespace zarn::bench
