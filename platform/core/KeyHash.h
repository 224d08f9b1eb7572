// The hash of the registry's names, and its fused forms that upper-case a name while hashing it,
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

// Eight bytes at a time: each word is multiplied by a factor of its own position and the products
// are summed, so the words' multiplications overlap instead of waiting for one another (a short
// name's hash is ready a few cycles after its last word); a multiply-and-fold step at the end
// spreads every bit, and takes the length, so a name can be hashed while it is still being read.
// Keys come from the host's own descriptions, not from a network.
class Mixer {
public:
    void Mix(std::uint64_t nWord) {
        m_nSum += nWord * m_nFactor;
        m_nFactor *= 0x9E3779B97F4A7C15ull;
    }
    std::uint64_t Finish(std::size_t nLength) const {
        std::uint64_t nHash = m_nSum ^ (m_nSum >> 32) ^ nLength;
        nHash *= 0xD6E8FEB86659FD93ull;
        return nHash ^ (nHash >> 32);
    }

private:
    std::uint64_t m_nSum = 0x243F6A8885A308D3ull;
    std::uint64_t m_nFactor = 0xC2B2AE3D27D4EB4Full;  // odd, as every later factor
};

inline std::uint64_t Word(const char* p) {
    std::uint64_t nWord;
    std::memcpy(&nWord, p, 8);
    return nWord;
}

// The n (below 8) bytes at p as the low bytes of a word, the rest zero.
inline std::uint64_t ShortWord(const char* p, std::size_t n) {
    std::uint64_t nWord = 0;
    for (std::size_t i = 0; i < n; ++i) nWord |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    return nWord;
}

// The low n bytes of a word (n below 8), the rest zero.
inline std::uint64_t LowBytes(std::uint64_t nWord, std::size_t n) {
    return nWord & ((std::uint64_t{1} << (8 * n)) - 1);
}

// The high bit of the first zero byte of a word set (and maybe of later bytes), or none at all
// when no byte is zero.
inline std::uint64_t ZeroBytes(std::uint64_t nWord) {
    return (nWord - 0x0101010101010101ull) & ~nWord & 0x8080808080808080ull;
}

// The word at an address that is a multiple of eight. Such a word never reaches into another
// page, so it may be read wherever one of its bytes may: the bytes around a name's own are read
// and never used, so the sanitizers are told not to watch these reads.
__attribute__((no_sanitize("address", "thread"))) inline std::uint64_t AlignedWord(const char* p) {
    using AliasedWord [[gnu::may_alias]] = std::uint64_t;
    return *reinterpret_cast<const AliasedWord*>(p);
}

}  // namespace keyhash

// The hash of a key: its whole words, then (when a part is left) the bytes left as the low bytes
// of one more word, then its length.
inline std::uint64_t HashKey(std::string_view key) {
    keyhash::Mixer mixer;
    const char* p = key.data();
    std::size_t n = key.size();
    for (; n >= 8; p += 8, n -= 8) {
        mixer.Mix(keyhash::Word(p));
    }
    if (n > 0)
        mixer.Mix(key.size() >= 8 ? keyhash::Word(p + n - 8) >> (8 * (8 - n)) : keyhash::ShortWord(p, n));
    return mixer.Finish(key.size());
}

// Writes the code page's upper case of the nLength bytes at pFrom to pTo (which may be pFrom
// itself) and gives HashKey of what it wrote, reading each byte once.
inline std::uint64_t UpperCaseAndHashKey(const char* pFrom, std::size_t nLength, char* pTo) {
    keyhash::Mixer mixer;
    std::size_t i = 0;
    for (; i + 8 <= nLength; i += 8) {
        const std::uint64_t nWord = Cp1252UpperWord(keyhash::Word(pFrom + i));
        std::memcpy(pTo + i, &nWord, 8);
        mixer.Mix(nWord);
    }
    if (i < nLength) {
        for (std::size_t k = i; k < nLength; ++k)
            pTo[k] = static_cast<char>(Cp1252Upper(static_cast<unsigned char>(pFrom[k])));
        mixer.Mix(keyhash::ShortWord(pTo + i, nLength - i));
    }
    return mixer.Finish(nLength);
}

// A name upper-cased and hashed by UpperCaseAndHashName.
struct HashedName {
    std::uint64_t nHash;
    std::size_t nLength;
};

// Upper-cases the zero-terminated name at psz into pTo and gives HashKey of it and its length,
// reading the name once, eight bytes at a time (no separate strlen). pTo takes the name in whole
// words: it needs room for nMax + 8 bytes, and the bytes after the name up to the next multiple
// of eight are zero. False, with pTo undefined, for a name longer than nMax bytes.
//
// The name is read in aligned words only (AlignedWord), so no read reaches past the page of its
// zero byte; the bytes before the name in its first word and after its zero byte in its last are
// read and never used.
inline bool UpperCaseAndHashName(const char* psz, char* pTo, std::size_t nMax, HashedName& rName) {
    using keyhash::AlignedWord;
    using keyhash::ZeroBytes;
    const std::size_t nSkip = reinterpret_cast<std::uintptr_t>(psz) & 7;  // bytes of the word before the name
    const unsigned nShift = static_cast<unsigned>(8 * nSkip);
    const char* p = psz - nSkip;
    // The bytes before the name count as not zero.
    std::uint64_t nWord = AlignedWord(p) | ((std::uint64_t{1} << nShift) - 1);
    keyhash::Mixer mixer;
    std::size_t nDone = 0;  // bytes of the name written and hashed
    std::uint64_t nKeyWord;
    for (;;) {
        if (ZeroBytes(nWord) != 0) {
            nKeyWord = nWord >> nShift;  // the zero lies at nSkip or later
            break;
        }
        // No zero yet, so the name goes on into the next aligned word.
        const std::uint64_t nNext = AlignedWord(p + 8);
        nKeyWord = (nWord >> nShift) | ((nNext << (63 - nShift)) << 1);
        if (ZeroBytes(nKeyWord) != 0) break;
        if (nDone >= nMax) return false;
        const std::uint64_t nUpper = Cp1252UpperWord(nKeyWord);
        std::memcpy(pTo + nDone, &nUpper, 8);
        mixer.Mix(nUpper);
        nDone += 8;
        nWord = nNext;
        p += 8;
    }
    // nKeyWord holds the name's last bytes, then its zero byte.
    const auto nLeft = static_cast<std::size_t>(__builtin_ctzll(ZeroBytes(nKeyWord)) / 8);
    if (nDone + nLeft > nMax) return false;
    const std::uint64_t nUpper = Cp1252UpperWord(keyhash::LowBytes(nKeyWord, nLeft));
    std::memcpy(pTo + nDone, &nUpper, 8);
    if (nLeft > 0) mixer.Mix(nUpper);
    rName.nLength = nDone + nLeft;
    rName.nHash = mixer.Finish(rName.nLength);
    return true;
}

}  // namespace zplat
