// The bytes a program holds from malloc, for memory figures taken as differences: the blocks of
// the heap and those that malloc maps on their own (a large table is one of those).
// Single-threaded programs only (it reads the main arena).
#pragma once

#include <cstddef>

namespace zarn::bench {

std::size_t HeapBytesInUse();

}  // namespace zarn::bench
