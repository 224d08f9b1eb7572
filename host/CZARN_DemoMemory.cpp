/*
 * Keeps bytes in a table of locations whose storage appears with the first write to it. Reading
 * allocates nothing and yields zeros there, so a caller cannot tell an untouched location from one
 * written with zeros.
 */
#include "host/CZARN_DemoMemory.h"

namespace {

// Location numbers are the low 8 bits of what the caller gives, addresses the low 16 bits.
std::size_t LocationIndex(int nLocation) {
    // Masking equals wrapping only while kLocations is a power of two: 256 gives 0 and -1 gives
    // 255.
    return static_cast<std::size_t>(nLocation) & (CZARN_DemoMemory::kLocations - 1);
}
std::size_t AddressIndex(long long nAddress) {
    return static_cast<std::size_t>(nAddress) & (CZARN_DemoMemory::kAddresses - 1);
}

}  // namespace

std::vector<BYTE> CZARN_DemoMemory::Read(int nLocation, int nAddress, int nCount) const {
    std::vector<BYTE> bytes(nCount > 0 ? static_cast<std::size_t>(nCount) : 0, 0);
    const Location* pLocation = m_apLocations[LocationIndex(nLocation)].get();
    if (pLocation == nullptr) return bytes;
    // The sum is made in long long, so a start near INT_MAX cannot overflow before it is masked.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (*pLocation)[AddressIndex(static_cast<long long>(nAddress) + static_cast<long long>(i))];
    return bytes;
}

void CZARN_DemoMemory::Write(int nLocation, int nAddress, const BYTE* pBytes, int nCount) {
    if (pBytes == nullptr || nCount <= 0) return;
    std::unique_ptr<Location>& pLocation = m_apLocations[LocationIndex(nLocation)];
    // Location{} zeroes the whole array, so addresses beside the written ones read 0.
    if (!pLocation) pLocation = std::make_unique<Location>(Location{});
    for (int i = 0; i < nCount; ++i)
        (*pLocation)[AddressIndex(static_cast<long long>(nAddress) + i)] = pBytes[i];
}

BYTE CZARN_DemoMemory::At(int nLocation, int nAddress) const {
    const Location* pLocation = m_apLocations[LocationIndex(nLocation)].get();
    return pLocation != nullptr ? (*pLocation)[AddressIndex(nAddress)] : 0;
}
