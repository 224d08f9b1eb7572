// Widening bytes into values: the short runs are written with overlapping stores, so every length
// around the stores' widths must write exactly its own values, zero-extended, and nothing beside
// them, reading no byte past the run.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "reading/ByteWidening.h"

namespace {

constexpr LONG kUntouched = -7;
constexpr std::size_t kGuard = 20;  // values on each side that must keep kUntouched

TEST(ByteWidening, WritesExactlyTheRunWhateverItsLength) {
    std::vector<std::size_t> counts;
    for (std::size_t n = 0; n <= 50; ++n) counts.push_back(n);
    for (const std::size_t n : {63u, 64u, 65u, 255u, 1000u, 65535u}) counts.push_back(n);
    for (const std::size_t nCount : counts) {
        SCOPED_TRACE(nCount);
        // Exactly nCount bytes on the heap, so a read past them is the address sanitizer's to see;
        // bytes above 127 show a sign extension.
        std::vector<BYTE> bytes(nCount);
        for (std::size_t i = 0; i < nCount; ++i) bytes[i] = static_cast<BYTE>(131 + 37 * i);
        std::vector<LONG> values(nCount + 2 * kGuard, kUntouched);
        zarn::WidenBytes(bytes.data(), values.data() + kGuard, nCount);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const bool bInRun = i >= kGuard && i < kGuard + nCount;
            ASSERT_EQ(values[i], bInRun ? static_cast<LONG>(bytes[i - kGuard]) : kUntouched) << "value " << i;
        }
    }
}

TEST(ByteWidening, ReadsFromAnyAlignment) {
    std::vector<BYTE> bytes(64);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(255 - i);
    for (std::size_t nFrom = 0; nFrom < 16; ++nFrom) {
        for (const std::size_t nCount : {3u, 7u, 12u, 17u, 33u}) {
            std::vector<LONG> values(nCount + 1, kUntouched);
            zarn::WidenBytes(bytes.data() + nFrom, values.data() + 1, nCount);
            EXPECT_EQ(values[0], kUntouched);
            for (std::size_t i = 0; i < nCount; ++i)
                ASSERT_EQ(values[i + 1], static_cast<LONG>(bytes[nFrom + i])) << nFrom << " " << nCount;
        }
    }
}

}  // namespace
