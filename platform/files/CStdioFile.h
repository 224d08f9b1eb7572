// CStdioFile: a CFile that writes text. In text mode, the default, every line feed goes out as
// carriage return plus line feed and every other byte unchanged; typeBinary writes the bytes as
// they are. Reading is CFile's, in bytes.
#pragma once

#include <cstddef>

#include "platform/files/CFile.h"

class CStdioFile : public CFile {
public:
    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags) override;

    // Writes the text up to its zero byte, adding nothing, straight to the file. A failed
    // write reports nothing, as the system's callers expect; the file keeps what it took, and
    // later writes through this open file write nothing, so that it never holds text with a
    // piece missing in the middle. A null text, or a file not open, writes nothing.
    virtual void WriteString(LPCSTR lpsz);

protected:
    // What every Open starts with: text or binary as the flags say, no failed write.
    void StartWriting(UINT nOpenFlags);
    // The errno of the first write through this open file that failed, 0 while none has.
    int WriteError() const { return m_nWriteError; }

private:
    bool Write(const char* pBytes, std::size_t nBytes);

    bool m_bText = true;
    int m_nWriteError = 0;
};
