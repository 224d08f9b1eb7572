// The hash of the registry's names, and its fused form that upper-cases a name while hashing it,
// so that a look-up or a description line reads the name's bytes once. Both give the same
// number for the same upper-cased text; CMapStringToOb files its keys by it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/core/Cp1252.h"

namespace zplat {

// The code page's upper case of eight bytes at once. Bytes below 0x80 fold with word arithmetic
// (no addition then carries into the next byte); a word holding any other byte goes through the
// code page's table byte by byte.
inline std::uint64_t Cp1252UpperWord(std::uint64_t nWord) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    if ((nWord & kHighBits) == 0) {
        const std::uint64_t nAtLeastA = (nWord + (0x80 - 'a') * kOnes) & kHighBits;
        const std::uint64_t nAboveZ = (nWord + (0x80 - 'z' - 1) * kOnes) & kHighBits;
        return nWord - ((nAtLeastA & ~nAboveZ) >> 2);  // 0x80 >> 2 is the case bit 0x20
    }
    unsigned char bytes[8];
    std::memcpy(bytes, &nWord, 8);
    for (unsigned char& ch : bytes) ch = Cp1252Upper(ch);
    std::memcpy(&nWord, bytes, 8);
    return nWord;
}

namespace keyhash {

// Eight bytes at a time with a multiply-and-fold step: short names (the usual case) take one or
// two steps. Keys come from the host's own descriptions, not from a network.
class Mixer {
public:
    explicit Mixer(std::size_t nLength) : m_nHash(0x243F6A8885A308D3ull ^ nLength) {}
    void Mix(std::uint64_t nWord) {
        m_nHash = (m_nHash ^ nWord) * 0x9E3779B97F4A7C15ull;
        m_nHash ^= m_nHash >> 29;
    }
    std::uint64_t Finish() const {
        std::uint64_t nHash = m_nHash ^ (m_nHash >> 32);
        nHash *= 0xD6E8FEB86659FD93ull;
        return nHash ^ (nHash >> 32);
    }

private:
    std::uint64_t m_nHash;
};

inline std::uint64_t Word(const char* p) {
    std::uint64_t nWord;
    std::memcpy(&nWord, p, 8);
    return nWord;
}

// The n (below 8) bytes at p as the low bytes of a word.
inline std::uint64_t ShortWord(const char* p, std::size_t n) {
    std::uint64_t nWord = 0;
    for (std::size_t i = 0; i < n; ++i) nWord |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    return nWord;
}

}  // namespace keyhash

// The hash of a key: its whole words, then (when a part is left) its last eight bytes, which
// overlap what was mixed already, or for a key shorter than eight its bytes as one word.
inline std::uint64_t HashKey(std::string_view key) {
    keyhash::Mixer mixer(key.size());
    const char* p = key.data();
    std::size_t n = key.size();
    for (; n >= 8; p += 8, n -= 8) {
        mixer.Mix(keyhash::Word(p));
    }
    if (n > 0)
        mixer.Mix(key.size() >= 8 ? keyhash::Word(key.data() + key.size() - 8) : keyhash::ShortWord(p, n));
    return mixer.Finish();
}

// Writes the code page's upper case of the nLength bytes at pFrom to pTo (which may be pFrom
// itself) and gives HashKey of what it wrote, reading each byte once.
inline std::uint64_t UpperCaseAndHashKey(const char* pFrom, std::size_t nLength, char* pTo) {
    keyhash::Mixer mixer(nLength);
    std::size_t i = 0;
    for (; i + 8 <= nLength; i += 8) {
        const std::uint64_t nWord = Cp1252UpperWord(keyhash::Word(pFrom + i));
        std::memcpy(pTo + i, &nWord, 8);
        mixer.Mix(nWord);
    }
    if (i < nLength) {
        for (std::size_t k = i; k < nLength; ++k)
            pTo[k] = static_cast<char>(Cp1252Upper(static_cast<unsigned char>(pFrom[k])));
        mixer.Mix(nLength >= 8 ? keyhash::Word(pTo + nLength - 8) : keyhash::ShortWord(pTo, nLength));
    }
    return mixer.Finish();
}

}  // namespace zplat
