#include "tests/support/FakeCommunicationLayer.h"

#include "outside/CBstr.h"
#include "platform/core/AllocationFaults.h"

namespace zarn::test {

FakeCommunicationLayer::FakeCommunicationLayer() {
    // The processor's side of a call never runs out of memory: a fault armed for the control's
    // allocations passes over what the fake takes.
    AddMethod("GetData", ZARN_FORM_GETDATA, [this](void* pResult, const ZARN_ArgList& args) {
        const zplat::HeapFaultPause pause;
        requests.push_back({args.GetInt(0), args.GetInt(1), args.GetInt(2)});
        if (onRead) onRead();
        // The answer is copied once, into the string handed over, as a communication layer
        // copies its received bytes once; the fallback itself is read where it is.
        std::optional<Read> scripted;
        if (!m_script.empty()) {
            scripted = std::move(m_script.front());
            m_script.pop_front();
        }
        const Read& read = scripted ? *scripted : fallback;
        if (int* pnError = args.GetIntPtr(3)) *pnError = read.nError;
        auto** ppBlock = static_cast<CBstr**>(pResult);
        *ppBlock = read.block ? new CBstr(read.block->data(), static_cast<int>(read.block->size())) : nullptr;
        return read.nResult;
    });
    AddMethod("SetData", ZARN_FORM_SETDATA, [this](void*, const ZARN_ArgList& args) {
        const zplat::HeapFaultPause pause;
        const BYTE* pBytes = args.GetBytes(3);
        const int nCount = args.GetInt(2);
        writes.push_back({args.GetInt(0), args.GetInt(1),
                          pBytes ? std::vector<BYTE>(pBytes, pBytes + nCount) : std::vector<BYTE>{}});
        PresetMemory(args.GetInt(0), args.GetInt(1), writes.back().bytes);
        return 1;
    });
}

int FakeCommunicationLayer::MemoryAt(int nLocation, int nAddress) const {
    const auto it = m_memory.find(nLocation);
    // Reading doesn't wrap: 0x10000 gives kUnwritten, though a write there lands at 0.
    if (it == m_memory.end() || nAddress < 0 || nAddress > 0xFFFF) return kUnwritten;
    return it->second[static_cast<std::size_t>(nAddress)];
}

// Addresses wrap at 64 KiB, as the processor's 16-bit addresses do.
void FakeCommunicationLayer::PresetMemory(int nLocation, int nAddress, std::vector<BYTE> bytes) {
    auto it = m_memory.find(nLocation);
    if (it == m_memory.end()) {
        it = m_memory.emplace(nLocation, std::array<int, 65536>{}).first;
        // A new array holds zeros, which would pass for written bytes.
        it->second.fill(kUnwritten);
    }
    // Two bytes at 0xFFFF land at 0xFFFF and 0.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        it->second[(static_cast<std::size_t>(nAddress) + i) & 0xFFFF] = bytes[i];
}

}  // namespace zarn::test
