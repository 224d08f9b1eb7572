#include "platform/com/Bstr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/core/AllocationFaults.h"

namespace {

// The block: a 4-byte byte length, then the text, then a zero character. The length sits right
// before the first character, as hosts expect; the block itself starts 4 bytes earlier.
constexpr std::size_t kPrefix = sizeof(std::uint32_t);

BSTR AllocateBytes(const void* pSource, UINT cb) {
    // Length prefix, text and the two zero bytes of the terminating character must fit in 32 bits.
    if (cb > std::numeric_limits<std::uint32_t>::max() - kPrefix - sizeof(OLECHAR)) return nullptr;
    if (zplat::ShouldFailAllocation(zplat::AllocSite::Heap)) return nullptr;
    auto* pBlock = static_cast<unsigned char*>(std::malloc(kPrefix + cb + sizeof(OLECHAR)));
    if (pBlock == nullptr) return nullptr;
    const std::uint32_t nLength = cb;
    std::memcpy(pBlock, &nLength, kPrefix);
    if (pSource != nullptr) {
        std::memcpy(pBlock + kPrefix, pSource, cb);
    } else {
        std::memset(pBlock + kPrefix, 0, cb);
    }
    // An odd byte length leaves a lone byte; the zero character follows it either way.
    std::memset(pBlock + kPrefix + cb, 0, sizeof(OLECHAR));
    return reinterpret_cast<BSTR>(pBlock + kPrefix);
}

std::size_t CharacterCount(const OLECHAR* psz) {
    std::size_t n = 0;
    while (psz[n] != 0) ++n;
    return n;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* psz) {
    if (psz == nullptr) return nullptr;
    const std::size_t cch = CharacterCount(psz);
    if (cch > std::numeric_limits<UINT>::max() / sizeof(OLECHAR)) return nullptr;
    return AllocateBytes(psz, static_cast<UINT>(cch * sizeof(OLECHAR)));
}

BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch) {
    if (cch > std::numeric_limits<UINT>::max() / sizeof(OLECHAR)) return nullptr;
    return AllocateBytes(pch, static_cast<UINT>(cch * sizeof(OLECHAR)));
}

BSTR SysAllocStringByteLen(LPCSTR psz, UINT cb) {
    return AllocateBytes(psz, cb);
}

INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz) {
    if (pbstr == nullptr) return FALSE;
    BSTR bstrNew = nullptr;
    if (psz != nullptr) {
        bstrNew = SysAllocString(psz);
        if (bstrNew == nullptr) return FALSE;
    }
    SysFreeString(*pbstr);
    *pbstr = bstrNew;
    return TRUE;
}

INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* pch, UINT cch) {
    if (pbstr == nullptr) return FALSE;
    BSTR bstrNew = SysAllocStringLen(pch, cch);
    if (bstrNew == nullptr) return FALSE;
    SysFreeString(*pbstr);
    *pbstr = bstrNew;
    return TRUE;
}

void SysFreeString(BSTR bstr) {
    if (bstr == nullptr) return;
    std::free(reinterpret_cast<unsigned char*>(bstr) - kPrefix);
}

UINT SysStringByteLen(BSTR bstr) {
    if (bstr == nullptr) return 0;
    std::uint32_t nLength = 0;
    std::memcpy(&nLength, reinterpret_cast<const unsigned char*>(bstr) - kPrefix, kPrefix);
    return nLength;
}

UINT SysStringLen(BSTR bstr) {
    return SysStringByteLen(bstr) / sizeof(OLECHAR);
}
