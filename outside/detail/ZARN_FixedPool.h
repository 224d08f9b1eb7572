// ZARN_FixedPool: cells of one size carved from 64 KiB blocks. Variables and their single values
// come from pools: no cell pays the heap's per-block header, and cells handed out one after
// another lie side by side, as a description creates its variables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace zarn {

// A freed cell is reused before fresh ones; a block whose cells are all free goes back to the
// heap unless it is the last block with room (a block of a chunk goes back to its chunk). Thread-safe. Under
// the address sanitizer every cell is a heap block of its own, so the sanitizer still sees each cell's bounds
// and lifetime.
//
// Once a pool holds kBlocksBeforeChunks blocks, further blocks are carved from 2 MiB chunks that
// the system is asked to back with huge pages: a registry of a million variables then walks its
// objects in any order without a page-table miss per object. A small pool never asks for one, so
// it costs no more than its 64 KiB blocks; a chunk goes back to the heap when its last block is
// emptied.
class ZARN_FixedPool {
public:
    // nCellSize: at least 4 and a multiple of 4; cells are aligned to 8 when nCellSize is.
    explicit ZARN_FixedPool(std::size_t nCellSize);
    // Gives back the blocks with no cell in use; a block whose cells live on stays theirs.
    ~ZARN_FixedPool();
    ZARN_FixedPool(const ZARN_FixedPool&) = delete;
    ZARN_FixedPool& operator=(const ZARN_FixedPool&) = delete;

    // Throws std::bad_alloc when the heap has no block to give.
    void* Allocate();
    // p came from Allocate of this pool.
    void Free(void* p) noexcept;

    static constexpr std::size_t kBlockSize = std::size_t{1} << 16;
    static constexpr std::size_t kChunkSize = std::size_t{1} << 21;
    static constexpr std::size_t kBlocksBeforeChunks = 32;

private:
    struct Block;
    struct Chunk;

    Block* NewBlock();
    Block* BlockFromChunk();
    // An emptied block leaves the pool: to the heap, or back to its chunk (and the chunk to the
    // heap when it was its last block in use).
    void ReleaseBlock(Block* pBlock) noexcept;
    void Unlink(Block* pBlock) noexcept;
    void PushFront(Block* pBlock) noexcept;

    std::size_t m_nCellSize;
    std::size_t m_nFirstCell;                 // offset of the first cell in a block
    [[maybe_unused]] std::uint32_t m_nCells;  // cells per block (unused where sanitizers take the heap)
    Block* m_pRoomy = nullptr;                // the blocks with a free cell, most recent first
    std::size_t m_nRoomy = 0;
    std::size_t m_nBlocks = 0;  // blocks the pool holds, in chunks or not
    Block* m_pSpare = nullptr;  // blocks of chunks that no cell uses, ready to be taken
    std::mutex m_mutex;
};

}  // namespace zarn
