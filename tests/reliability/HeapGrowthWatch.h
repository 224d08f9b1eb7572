// What memory the process holds, as far as the build lets it tell: the bytes the allocator has
// handed out and not had back (glibc's count; the sanitizer's own allocator, AddressSanitizer's
// or ThreadSanitizer's; valgrind's count of every block still allocated), and the resident size
// from /proc/self/statm where it means anything (not under a sanitizer, whose quarantine, shadow
// memory and traces grow by design, nor under valgrind, which runs the program on its own heap).
#pragma once

#include <cstddef>
#include <optional>

namespace zarn::test {

enum class EHeapCount { Malloc, AddressSanitizer, ThreadSanitizer, Valgrind };

EHeapCount HeapCount();
const char* HeapCountName(EHeapCount eCount);
// Bytes allocated and not yet freed. Under valgrind this runs a leak search, which takes a while.
std::size_t LiveHeapBytes();
std::optional<std::size_t> ResidentBytes();

}  // namespace zarn::test
