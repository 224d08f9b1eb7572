#include "outside/ZARN_FixedPool.h"

#include <cstdlib>
#include <cstring>
#include <new>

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
    std::uint32_t nFreeHead = 0;  // index + 1 of a freed cell, 0 when none
    std::uint32_t nFresh = 0;     // cells never handed out start here
    std::uint32_t nLive = 0;
    bool bRoomy = false;  // in the list of blocks with a free cell
};

ZARN_FixedPool::ZARN_FixedPool(std::size_t nCellSize)
    : m_nCellSize(nCellSize),
      m_nFirstCell((sizeof(Block) + 15) & ~std::size_t{15}),
      m_nCells(static_cast<std::uint32_t>((kBlockSize - m_nFirstCell) / nCellSize)) {}

ZARN_FixedPool::~ZARN_FixedPool() {
    for (Block* pBlock = m_pRoomy; pBlock != nullptr;) {
        Block* pNext = pBlock->pNext;
        if (pBlock->nLive == 0) {
            Unlink(pBlock);
            pBlock->~Block();
            std::free(pBlock);
        }
        pBlock = pNext;
    }
}

ZARN_FixedPool::Block* ZARN_FixedPool::NewBlock() {
    void* pMemory = std::aligned_alloc(kBlockSize, kBlockSize);
    if (pMemory == nullptr) throw std::bad_alloc();
    return ::new (pMemory) Block();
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
    if (pBlock->nLive == 0 && m_nRoomy > 1) {
        Unlink(pBlock);
        pBlock->~Block();
        std::free(pBlock);
    }
#endif
}

}  // namespace zarn
