/*
 * Adds mallinfo2's bytes in allocated blocks to those in mmapped blocks.
 */
#include "bench/support/HeapBytes.h"

#include <malloc.h>

namespace zarn::bench {

std::size_t HeapBytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

}  // namespace zarn::bench
