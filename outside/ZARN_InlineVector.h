// ZARN_InlineVector: a vector whose first N elements live inside the object itself, so that the
// usual case (a variable with one linked control) keeps its link in the one block that holds
// the list, with no second block and no extra cache miss.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace zarn {

template <class T, std::size_t N>
class ZARN_InlineVector {
    static_assert(N > 0, "at least one element lives inline");

public:
    ZARN_InlineVector() : m_pData(Inline()) {}
    ~ZARN_InlineVector() {
        Clear();
        ReleaseHeap();
    }
    ZARN_InlineVector(const ZARN_InlineVector&) = delete;
    ZARN_InlineVector& operator=(const ZARN_InlineVector&) = delete;

    bool empty() const { return m_nSize == 0; }
    std::size_t size() const { return m_nSize; }
    T* begin() { return m_pData; }
    T* end() { return m_pData + m_nSize; }
    const T* begin() const { return m_pData; }
    const T* end() const { return m_pData + m_nSize; }
    T& front() { return m_pData[0]; }
    const T& front() const { return m_pData[0]; }

    // May throw std::bad_alloc; the vector is then unchanged.
    void push_back(T&& value) {
        if (m_nSize == m_nCapacity) Grow();
        new (m_pData + m_nSize) T(std::move(value));
        ++m_nSize;
    }

    // Removes the elements for which pred is true, keeping the others in order; returns how many
    // went. Once empty, storage on the heap is given back.
    template <class Pred>
    std::size_t EraseIf(Pred pred) {
        T* pOut = begin();
        for (T* p = begin(); p != end(); ++p) {
            if (pred(static_cast<const T&>(*p))) continue;
            if (pOut != p) *pOut = std::move(*p);
            ++pOut;
        }
        const auto nRemoved = static_cast<std::size_t>(end() - pOut);
        for (T* p = pOut; p != end(); ++p) p->~T();
        m_nSize -= static_cast<std::uint32_t>(nRemoved);
        if (m_nSize == 0) ReleaseHeap();
        return nRemoved;
    }

    void Clear() {
        for (T* p = begin(); p != end(); ++p) p->~T();
        m_nSize = 0;
    }

private:
    T* Inline() { return std::launder(reinterpret_cast<T*>(m_aStorage)); }

    void Grow() {
        const std::uint32_t nCapacity = m_nCapacity * 2;
        T* pNew = static_cast<T*>(::operator new(sizeof(T) * nCapacity));
        for (std::uint32_t i = 0; i < m_nSize; ++i) {
            new (pNew + i) T(std::move(m_pData[i]));
            m_pData[i].~T();
        }
        ReleaseHeap();
        m_pData = pNew;
        m_nCapacity = nCapacity;
    }

    // Back to the inline storage; only when no element lives on the heap.
    void ReleaseHeap() {
        if (m_pData == Inline()) return;
        ::operator delete(m_pData);
        m_pData = Inline();
        m_nCapacity = static_cast<std::uint32_t>(N);
    }

    T* m_pData;
    std::uint32_t m_nSize = 0;
    std::uint32_t m_nCapacity = static_cast<std::uint32_t>(N);
    alignas(T) unsigned char m_aStorage[sizeof(T) * N];
};

}  // namespace zarn
