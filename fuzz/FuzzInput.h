// The fuzzer's bytes taken apart front to back: numbers, lengths and texts. Reading past the end
// gives zeros and empty texts, so every input, however short, decodes to something.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zarn::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* pData, std::size_t nSize) : m_pData(pData), m_nSize(nSize) {}

    bool Empty() const { return m_nPos >= m_nSize; }
    std::size_t Remaining() const { return m_nSize - m_nPos; }

    std::uint8_t Byte() { return Empty() ? 0 : m_pData[m_nPos++]; }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
    std::uint32_t DoubleWord() { return static_cast<std::uint32_t>(Word() | (std::uint32_t{Word()} << 16)); }
    std::uint64_t QuadWord() { return DoubleWord() | (std::uint64_t{DoubleWord()} << 32); }

    // The next nCount bytes, or fewer at the end.
    std::vector<std::uint8_t> Bytes(std::size_t nCount) {
        nCount = std::min(nCount, Remaining());
        std::vector<std::uint8_t> bytes(m_pData + m_nPos, m_pData + m_nPos + nCount);
        m_nPos += nCount;
        return bytes;
    }
    // The bytes up to the next zero byte (which is taken too) or the end: any bytes at all but
    // zero, so the text can be handed on as a C string.
    std::string Text() {
        std::string text;
        while (!Empty()) {
            const std::uint8_t b = m_pData[m_nPos++];
            if (b == 0) break;
            text.push_back(static_cast<char>(b));
        }
        return text;
    }
    std::string Rest() {
        std::string text(reinterpret_cast<const char*>(m_pData + m_nPos), Remaining());
        m_nPos = m_nSize;
        return text;
    }

private:
    const std::uint8_t* m_pData;
    std::size_t m_nSize;
    std::size_t m_nPos = 0;
};

}  // namespace zarn::fuzz
