// CZARN_DemoMemory: the simulated processor's memory, one byte per address: 256 locations of
// 65536 addresses each. Addresses wrap within their location, as the processor's 16-bit ones do.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/WinTypes.h"

class CZARN_DemoMemory {
public:
    static constexpr int kLocations = 256;
    static constexpr int kAddresses = 65536;

    // nCount bytes from nAddress on; memory never written reads 0. A negative count reads nothing.
    std::vector<BYTE> Read(int nLocation, int nAddress, int nCount) const;
    void Write(int nLocation, int nAddress, const BYTE* pBytes, int nCount);
    BYTE At(int nLocation, int nAddress) const;

private:
    using Location = std::array<BYTE, kAddresses>;
    // A location takes its 64 KiB when it is first written.
    std::array<std::unique_ptr<Location>, kLocations> m_apLocations;
};
