// The pools that variables and their single values come from: cells never overlap, freed cells
// come back, and blocks emptied go back without disturbing the cells still in use.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "outside/detail/ZARN_FixedPool.h"

namespace {

TEST(ZARN_FixedPool, CellsStayApartAcrossBlocksAndReuse) {
    for (const std::size_t nCellSize : {std::size_t{4}, std::size_t{72}}) {
        SCOPED_TRACE(nCellSize);
        zarn::ZARN_FixedPool pool(nCellSize);
        // Enough cells for several blocks; each holds its own number in every byte.
        std::vector<unsigned char*> cells;
        auto fill = [&](unsigned char* p, std::size_t n) {
            std::memset(p, static_cast<int>(n & 0xFF), nCellSize);
        };
        for (std::size_t n = 0; n < 40000; ++n) {
            cells.push_back(static_cast<unsigned char*>(pool.Allocate()));
            fill(cells.back(), n);
        }
        std::set<unsigned char*> distinct(cells.begin(), cells.end());
        EXPECT_EQ(distinct.size(), cells.size());
        // Free every other cell, then as many again: they must land on freed room only.
        for (std::size_t n = 1; n < cells.size(); n += 2) pool.Free(cells[n]);
        for (std::size_t n = 1; n < cells.size(); n += 2) {
            cells[n] = static_cast<unsigned char*>(pool.Allocate());
            fill(cells[n], n);
        }
        for (std::size_t n = 0; n < cells.size(); ++n) {
            for (std::size_t b = 0; b < nCellSize; ++b)
                ASSERT_EQ(cells[n][b], static_cast<unsigned char>(n & 0xFF)) << n;
        }
        if (nCellSize % 8 == 0) {
            for (unsigned char* p : cells) ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u);
        }
        // Emptying the first half gives its blocks back; the rest keep their contents.
        for (std::size_t n = 0; n < cells.size() / 2; ++n) pool.Free(cells[n]);
        for (std::size_t n = cells.size() / 2; n < cells.size(); ++n)
            ASSERT_EQ(cells[n][0], static_cast<unsigned char>(n & 0xFF)) << n;
        for (std::size_t n = cells.size() / 2; n < cells.size(); ++n) pool.Free(cells[n]);
    }
}

// A large pool takes its further blocks from 2 MiB chunks: they hold cells like any block, and a
// chunk whose blocks are all emptied goes back to the heap, in whatever order its cells went.
TEST(ZARN_FixedPool, ChunksOfALargePoolServeAndGoBackWhenEmptied) {
    constexpr std::size_t kCellSize = 1024;
    const auto heapInUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    const std::size_t nBefore = heapInUse();
    {
        zarn::ZARN_FixedPool pool(kCellSize);
        const std::size_t nPerBlock = (zarn::ZARN_FixedPool::kBlockSize - 64) / kCellSize;
        const std::size_t nBlocksPerChunk =
            zarn::ZARN_FixedPool::kChunkSize / zarn::ZARN_FixedPool::kBlockSize;
        // The small blocks, then three chunks and part of a fourth.
        const std::size_t nCells =
            nPerBlock * (zarn::ZARN_FixedPool::kBlocksBeforeChunks + 3 * nBlocksPerChunk + 5);
        std::mt19937 random(7);
        for (int nRound = 0; nRound < 2; ++nRound) {
            std::vector<unsigned char*> cells;
            for (std::size_t n = 0; n < nCells; ++n) {
                cells.push_back(static_cast<unsigned char*>(pool.Allocate()));
                std::memset(cells.back(), static_cast<int>(n & 0xFF), kCellSize);
            }
            EXPECT_EQ(std::set<unsigned char*>(cells.begin(), cells.end()).size(), cells.size());
            for (std::size_t n = 0; n < cells.size(); ++n) {
                ASSERT_EQ(cells[n][0], static_cast<unsigned char>(n & 0xFF)) << n;
                ASSERT_EQ(cells[n][kCellSize - 1], static_cast<unsigned char>(n & 0xFF)) << n;
            }
            std::shuffle(cells.begin(), cells.end(), random);
            for (unsigned char* p : cells) pool.Free(p);
        }
        // No chunk stays behind: what is left is small blocks the pool keeps for its next cells.
        EXPECT_LT(heapInUse(), nBefore + zarn::ZARN_FixedPool::kChunkSize / 2);
    }
}

}  // namespace
