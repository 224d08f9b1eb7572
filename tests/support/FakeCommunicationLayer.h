// The host's communication layer as tests script it: "GetData" answers from a queue of scripted
// reads (a block of bytes, an error code, or no block), "SetData" is recorded and written into a
// processor memory of 64 KiB per location, so a test sees which bytes a write overwrote.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "outside/CZARN_OleWndEx.h"

namespace zarn::test {

class FakeCommunicationLayer final : public CZARN_OleWndEx {
public:
    struct Read {
        std::optional<std::vector<BYTE>> block;  // nullopt: no block comes back
        int nError = 0;
        int nResult = 1;  // what the late-bound call returns
    };
    struct Request {
        int nLocation, nAddress, nSize;
    };
    struct Write {
        int nLocation, nAddress;
        std::vector<BYTE> bytes;
    };

    FakeCommunicationLayer();

    // Queues one answer; when the queue is empty, reads answer with `fallback`.
    void Script(Read read) { m_script.push_back(std::move(read)); }
    Read fallback{std::vector<BYTE>{}, 0, 1};

    std::vector<Request> requests;
    // Called on every "GetData", before it answers: a test looks at the caller's state there.
    std::function<void()> onRead;
    std::vector<Write> writes;
    // What "SetData" wrote, byte by byte; a byte never written reads as kUnwritten.
    static constexpr int kUnwritten = -1;
    int MemoryAt(int nLocation, int nAddress) const;
    void PresetMemory(int nLocation, int nAddress, std::vector<BYTE> bytes);

private:
    std::deque<Read> m_script;
    std::map<int, std::array<int, 65536>> m_memory;
};

}  // namespace zarn::test
