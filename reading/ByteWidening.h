// Widening a run of bytes into 32-bit values, as a group's distribution stores a block: each
// byte, zero-extended, into one value. A run of up to 16 takes two stores of 4 or 8 values (three
// single ones below 4), a longer one 16 values a step, never one value at a time; overlapping
// stores write the same value twice, never a value outside the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/core/WinTypes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zarn {

namespace detail {

#if defined(__SSE2__)
// Four bytes at pFrom into four values at plTo.
inline void Widen4(const BYTE* pFrom, LONG* plTo) {
    int nBytes;
    std::memcpy(&nBytes, pFrom, sizeof nBytes);
    const __m128i zero = _mm_setzero_si128();
    const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(nBytes), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(plTo), _mm_unpacklo_epi16(words, zero));
}

// Eight bytes at pFrom into eight values at plTo.
inline void Widen8(const BYTE* pFrom, LONG* plTo) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i words = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pFrom)), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(plTo), _mm_unpacklo_epi16(words, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(plTo + 4), _mm_unpackhi_epi16(words, zero));
}

// Sixteen bytes at pFrom into sixteen values at plTo.
inline void Widen16(const BYTE* pFrom, LONG* plTo) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pFrom));
    const __m128i low = _mm_unpacklo_epi8(bytes, zero);
    const __m128i high = _mm_unpackhi_epi8(bytes, zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(plTo), _mm_unpacklo_epi16(low, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(plTo + 4), _mm_unpackhi_epi16(low, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(plTo + 8), _mm_unpacklo_epi16(high, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(plTo + 12), _mm_unpackhi_epi16(high, zero));
}
#else
template <std::size_t nCount>
inline void WidenFixed(const BYTE* pFrom, LONG* plTo) {
    for (std::size_t i = 0; i < nCount; ++i) plTo[i] = pFrom[i];
}
inline void Widen4(const BYTE* pFrom, LONG* plTo) {
    WidenFixed<4>(pFrom, plTo);
}
inline void Widen8(const BYTE* pFrom, LONG* plTo) {
    WidenFixed<8>(pFrom, plTo);
}
inline void Widen16(const BYTE* pFrom, LONG* plTo) {
    WidenFixed<16>(pFrom, plTo);
}
#endif

}  // namespace detail

// plTo[i] = pFrom[i] for i in 0..nCount-1; nothing for 0. The two ranges must not overlap.
inline void WidenBytes(const BYTE* pFrom, LONG* plTo, std::size_t nCount) {
    if (nCount > 16) {
        for (std::size_t i = 0; i + 16 < nCount; i += 16) detail::Widen16(pFrom + i, plTo + i);
        detail::Widen16(pFrom + nCount - 16, plTo + nCount - 16);
    } else if (nCount >= 8) {
        detail::Widen8(pFrom, plTo);
        detail::Widen8(pFrom + nCount - 8, plTo + nCount - 8);
    } else if (nCount >= 4) {
        detail::Widen4(pFrom, plTo);
        detail::Widen4(pFrom + nCount - 4, plTo + nCount - 4);
    } else if (nCount > 0) {
        plTo[0] = pFrom[0];
        plTo[nCount / 2] = pFrom[nCount / 2];
        plTo[nCount - 1] = pFrom[nCount - 1];
    }
}

}  // namespace zarn
