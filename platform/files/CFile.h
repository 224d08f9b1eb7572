// CFile: a plain file named by a Windows-form path (HostPath.h), read as bytes. Open reports
// failure by returning FALSE with errno set and never throws, so that a caller skips a file it
// can't open; every other call on a file that is not open does nothing and gives 0.
#pragma once

#include <cstddef>

#include "platform/core/CObject.h"
#include "platform/core/WinTypes.h"

class CFile : public CObject {
public:
    // Flags of Open; the values are this layer's own. One access mode (modeRead when none is
    // given); modeCreate makes the file or empties it unless modeNoTruncate is given too. The
    // share flags and modeNoInherit are accepted and change nothing: the host file system does
    // not lock a file against other openers, and no file is inherited by a child process.
    // typeText and typeBinary mean nothing to CFile, which always works in bytes (CStdioFile).
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0004,
        shareDenyWrite = 0x0008,
        shareDenyRead = 0x0010,
        shareDenyNone = 0x0020,
        modeNoInherit = 0x0040,
        modeCreate = 0x0100,
        modeNoTruncate = 0x0200,
        typeText = 0x0400,
        typeBinary = 0x0800,
    };

    CFile() = default;
    ~CFile() override;  // closes the file

    // Opens a plain file; a folder, a device or a pipe is refused (EACCES), as is a path that
    // names nothing here. A file already open in this object is closed first.
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags);
    // The file's size in bytes as it is now.
    virtual ULONGLONG GetLength() const;
    // Reads up to nCount bytes from the current position, fewer only at the end of the file or
    // when reading fails (errno set), and returns how many; zero bytes in the file are data.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Close();

protected:
    bool IsOpen() const { return m_nFd >= 0; }
    // For a derived class that opens its file another way: makes nFd this object's open file
    // (any file open before is closed first), and gives it up again without closing it (its
    // descriptor, or -1 when none is open).
    void Attach(int nFd);
    int Detach();
    // Writes all nBytes at the current position; false (errno set) when the file takes fewer,
    // a write past the process's file-size limit included (EFBIG: no SIGXFSZ ends the process).
    bool WriteAll(const char* pBytes, std::size_t nBytes);

private:
    int m_nFd = -1;
};
