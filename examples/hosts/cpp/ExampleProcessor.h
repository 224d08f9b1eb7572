// The example host's communication layer: a processor that answers every read at once. Its bytes
// count up with the reads, so each read shows in the values, and every call is printed.
#pragma once

#include "outside/CZARN_OleWndEx.h"

class CExampleProcessor final : public CZARN_OleWndEx {
public:
    CExampleProcessor();

    int GetReadCount() const { return m_nReads; }

private:
    int m_nReads = 0;
};
