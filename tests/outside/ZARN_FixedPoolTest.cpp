// The pools that variables and their single values come from: cells never overlap, freed cells
// come back, and blocks emptied go back without disturbing the cells still in use.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "outside/ZARN_FixedPool.h"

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

}  // namespace
