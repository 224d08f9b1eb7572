/*
 * Keeps the bytes in a vector and turns its std::bad_alloc into the platform's memory exception,
 * so running out of memory surfaces the same way from construction and from appending.
 */
#include "outside/CBstr.h"

#include <new>

#include "platform/core/MemoryException.h"

CBstr::CBstr() = default;

CBstr::CBstr(const BYTE* pBytes, int nLength) {
    if (pBytes == nullptr || nLength <= 0) return;
    try {
        m_bytes.assign(pBytes, pBytes + nLength);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

CBstr::~CBstr() = default;

CBstr& CBstr::operator+=(unsigned char ch) {
    try {
        m_bytes.push_back(ch);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    return *this;
}

int CBstr::GetLength() const {
    return static_cast<int>(m_bytes.size());
}

unsigned char CBstr::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetLength()) return 0;
    return m_bytes[static_cast<std::size_t>(nIndex)];
}

// An append may move the vector's storage, so an address taken before operator+= must be fetched
// again afterwards; it also ends with the string.
const BYTE* CBstr::GetData() const {
    // Callers copy GetLength() bytes from here, so even an empty string gives them an address.
    static const BYTE kNoBytes = 0;
    return m_bytes.empty() ? &kNoBytes : m_bytes.data();
}
