// CBstr: a byte string as the communication layer hands it back from "GetData", one byte per
// value read from processor memory. Created with new; whoever receives it deletes it.
#pragma once

#include <vector>

#include "platform/core/CObject.h"
#include "platform/core/WinTypes.h"

class CBstr : public CObject {
public:
    CBstr();
    // A null pointer or a negative length gives the empty string.
    CBstr(const BYTE* pBytes, int nLength);
    ~CBstr() override;

    // Growth may throw CMemoryException; the string is then unchanged.
    CBstr& operator+=(unsigned char ch);

    int GetLength() const;
    // Outside 0..GetLength()-1 gives 0; nothing outside the string is ever read.
    unsigned char GetAt(int nIndex) const;
    // The bytes; a valid address even for the empty string.
    const BYTE* GetData() const;

private:
    std::vector<BYTE> m_bytes;
};
