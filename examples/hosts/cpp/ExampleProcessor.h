// The example host's communication layer over a made-up processor: byte i of the nth read at
// address a is (a + i + n) & 0xFF, at any location, and writes change nothing that is read. It
// keeps what the control asked of it, so the host can print the reads and the last write.
#pragma once

#include <vector>

#include "outside/CZARN_OleWndEx.h"

struct ExampleRead {
    int nLocation = 0;
    int nAddress = 0;
    int nSize = 0;
};

struct ExampleWrite {
    int nLocation = 0;
    int nAddress = 0;
    int nCount = 0;
    int nFirstByte = -1;  // -1 for an empty write
};

class CExampleProcessor final : public CZARN_OleWndEx {
public:
    CExampleProcessor();

    // The reads answered so far, the nth read at index n - 1.
    const std::vector<ExampleRead>& GetReads() const { return m_reads; }
    int GetReadCount() const { return static_cast<int>(m_reads.size()); }
    int GetWriteCount() const { return m_nWrites; }
    const ExampleWrite& GetLastWrite() const { return m_lastWrite; }

private:
    std::vector<ExampleRead> m_reads;
    int m_nWrites = 0;
    ExampleWrite m_lastWrite;
};
