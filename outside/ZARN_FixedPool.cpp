#include "outside/detail/ZARN_FixedPool.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/core/AllocationFaults.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZARN_POOL_CELLS_ON_THE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZARN_POOL_CELLS_ON_THE_HEAP 1
#endif
#endif

namespace zarn {

// At the start of each block, which is aligned to its size, so a cell finds its block by masking
// its address. A free cell holds the index + 1 of the next free cell of its block (0: none).
struct ZARN_FixedPool::Block {
    Block* pPrev = nullptr;
    Block* pNext = nullptr;
    Chunk* pChunk = nullptr;      // the chunk it was carved from; null for a block of its own
    std::uint32_t nFreeHead = 0;  // index + 1 of a freed cell, 0 when none
    std::uint32_t nFresh = 0;     // cells never handed out start here
    std::uint32_t nLive = 0;
    bool bRoomy = false;  // in the list of blocks with a free cell
};

// A chunk's own count lives in its first block's room, behind that block's header: the first
// cell of every block starts past both.
struct ZARN_FixedPool::Chunk {
    std::uint32_t nInUse = 0;  // its blocks that the pool holds, the spare ones not counted
};

namespace {

constexpr std::size_t kHeaderRoom = 64;  // a block's header, and in a chunk's first block its count

}  // namespace

ZARN_FixedPool::ZARN_FixedPool(std::size_t nCellSize)
    : m_nCellSize(nCellSize),
      m_nFirstCell(kHeaderRoom),
      m_nCells(static_cast<std::uint32_t>((kBlockSize - m_nFirstCell) / nCellSize)) {}

ZARN_FixedPool::~ZARN_FixedPool() {
    for (Block* pBlock = m_pRoomy; pBlock != nullptr;) {
        Block* pNext = pBlock->pNext;
        if (pBlock->nLive == 0) {
            Unlink(pBlock);
            ReleaseBlock(pBlock);
        }
        pBlock = pNext;
    }
}

ZARN_FixedPool::Block* ZARN_FixedPool::NewBlock() {
    if (m_nBlocks >= kBlocksBeforeChunks) {
        Block* pBlock = BlockFromChunk();
        ++m_nBlocks;
        return pBlock;
    }
    if (zplat::ShouldFailAllocation(zplat::AllocSite::Heap)) throw std::bad_alloc();
    void* pMemory = std::aligned_alloc(kBlockSize, kBlockSize);
    if (pMemory == nullptr) throw std::bad_alloc();
    ++m_nBlocks;
    return ::new (pMemory) Block();
}

ZARN_FixedPool::Block* ZARN_FixedPool::BlockFromChunk() {
    if (m_pSpare == nullptr) {
        if (zplat::ShouldFailAllocation(zplat::AllocSite::Heap)) throw std::bad_alloc();
        void* pMemory = std::aligned_alloc(kChunkSize, kChunkSize);
        if (pMemory == nullptr) throw std::bad_alloc();
        // Only a request: where the system has no huge page to give, the chunk works as it is.
        madvise(pMemory, kChunkSize, MADV_HUGEPAGE);
        auto* pFirst = static_cast<char*>(pMemory);
        auto* pChunk = ::new (pFirst + sizeof(Block)) Chunk();
        static_assert(sizeof(Block) + sizeof(Chunk) <= kHeaderRoom);
        for (std::size_t nOffset = 0; nOffset < kChunkSize; nOffset += kBlockSize) {
            auto* pBlock = ::new (pFirst + nOffset) Block();
            pBlock->pChunk = pChunk;
            pBlock->pNext = m_pSpare;
            if (m_pSpare != nullptr) m_pSpare->pPrev = pBlock;
            m_pSpare = pBlock;
        }
    }
    Block* pBlock = m_pSpare;
    m_pSpare = pBlock->pNext;
    if (m_pSpare != nullptr) m_pSpare->pPrev = nullptr;
    pBlock->pNext = nullptr;
    ++pBlock->pChunk->nInUse;
    return pBlock;
}

void ZARN_FixedPool::ReleaseBlock(Block* pBlock) noexcept {
    --m_nBlocks;
    Chunk* pChunk = pBlock->pChunk;
    if (pChunk == nullptr) {
        pBlock->~Block();
        std::free(pBlock);
        return;
    }
    // Back to the spare blocks, as fresh as when the chunk was carved.
    pBlock->nFreeHead = pBlock->nFresh = pBlock->nLive = 0;
    pBlock->pPrev = nullptr;
    pBlock->pNext = m_pSpare;
    if (m_pSpare != nullptr) m_pSpare->pPrev = pBlock;
    m_pSpare = pBlock;
    if (--pChunk->nInUse != 0) return;
    // The chunk's last block in use went: all its blocks are spare, and leave that list.
    const auto nBase = reinterpret_cast<std::uintptr_t>(pBlock) & ~(kChunkSize - 1);
    for (std::size_t nOffset = 0; nOffset < kChunkSize; nOffset += kBlockSize) {
        auto* pSpare = reinterpret_cast<Block*>(nBase + nOffset);
        if (pSpare->pPrev != nullptr) pSpare->pPrev->pNext = pSpare->pNext;
        if (pSpare->pNext != nullptr) pSpare->pNext->pPrev = pSpare->pPrev;
        if (m_pSpare == pSpare) m_pSpare = pSpare->pNext;
    }
    std::free(reinterpret_cast<void*>(nBase));
}

void ZARN_FixedPool::PushFront(Block* pBlock) noexcept {
    pBlock->pPrev = nullptr;
    pBlock->pNext = m_pRoomy;
    if (m_pRoomy != nullptr) m_pRoomy->pPrev = pBlock;
    m_pRoomy = pBlock;
    pBlock->bRoomy = true;
    ++m_nRoomy;
}

void ZARN_FixedPool::Unlink(Block* pBlock) noexcept {
    if (pBlock->pPrev != nullptr) pBlock->pPrev->pNext = pBlock->pNext;
    if (pBlock->pNext != nullptr) pBlock->pNext->pPrev = pBlock->pPrev;
    if (m_pRoomy == pBlock) m_pRoomy = pBlock->pNext;
    pBlock->pPrev = pBlock->pNext = nullptr;
    pBlock->bRoomy = false;
    --m_nRoomy;
}

void* ZARN_FixedPool::Allocate() {
#ifdef ZARN_POOL_CELLS_ON_THE_HEAP
    return ::operator new(m_nCellSize);
#else
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pRoomy == nullptr) PushFront(NewBlock());
    Block* pBlock = m_pRoomy;
    char* pBase = reinterpret_cast<char*>(pBlock) + m_nFirstCell;
    char* pCell = nullptr;
    if (pBlock->nFreeHead != 0) {
        pCell = pBase + (pBlock->nFreeHead - 1) * m_nCellSize;
        std::memcpy(&pBlock->nFreeHead, pCell, sizeof(std::uint32_t));
    } else {
        pCell = pBase + pBlock->nFresh++ * m_nCellSize;
    }
    ++pBlock->nLive;
    if (pBlock->nFreeHead == 0 && pBlock->nFresh == m_nCells) Unlink(pBlock);
    return pCell;
#endif
}

void ZARN_FixedPool::Free(void* p) noexcept {
#ifdef ZARN_POOL_CELLS_ON_THE_HEAP
    ::operator delete(p);
#else
    if (p == nullptr) return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    auto* pBlock = reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockSize - 1));
    char* pBase = reinterpret_cast<char*>(pBlock) + m_nFirstCell;
    const auto nIndex = static_cast<std::uint32_t>((static_cast<char*>(p) - pBase) / m_nCellSize);
    std::memcpy(p, &pBlock->nFreeHead, sizeof(std::uint32_t));
    pBlock->nFreeHead = nIndex + 1;
    --pBlock->nLive;
    if (!pBlock->bRoomy) PushFront(pBlock);
    // The last block with room stays for the next cell, unless it would keep a whole chunk.
    if (pBlock->nLive == 0 && (m_nRoomy > 1 || pBlock->pChunk != nullptr)) {
        Unlink(pBlock);
        ReleaseBlock(pBlock);
    }
#endif
}

}  // namespace zarn
