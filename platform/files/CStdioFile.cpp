/*
 * Turns text into bytes for CFile to write. Open clears the earlier error state through
 * StartWriting, then WriteString sends its bytes through Write, whose first failure shuts off
 * later writes.
 */
#include "platform/files/CStdioFile.h"

#include <cerrno>
#include <cstring>

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags) {
    StartWriting(nOpenFlags);
    return CFile::Open(lpszFileName, nOpenFlags);
}

void CStdioFile::StartWriting(UINT nOpenFlags) {
    // Text mode is the absence of typeBinary; typeText itself is not tested.
    m_bText = (nOpenFlags & typeBinary) == 0;
    m_nWriteError = 0;
}

bool CStdioFile::Write(const char* pBytes, std::size_t nBytes) {
    if (WriteAll(pBytes, nBytes)) return true;
    m_nWriteError = errno != 0 ? errno : EIO;  // nonzero: the file has failed
    return false;
}

void CStdioFile::WriteString(LPCSTR lpsz) {
    if (lpsz == nullptr || !IsOpen() || m_nWriteError != 0) return;
    const std::size_t nLength = std::strlen(lpsz);
    if (!m_bText) {
        Write(lpsz, nLength);
        return;
    }
    // Translated a piece at a time through a buffer of fixed size: no allocation per text.
    constexpr std::size_t kBuffer = 4096;
    char buffer[kBuffer];
    std::size_t nUsed = 0;
    for (std::size_t i = 0; i < nLength; ++i) {
        // One character can take two bytes, so the buffer goes out when fewer than two are free,
        // that is, at 4095 or 4096 bytes used.
        if (nUsed + 2 > kBuffer) {
            if (!Write(buffer, nUsed)) return;
            nUsed = 0;
        }
        if (lpsz[i] == '\n') buffer[nUsed++] = '\r';
        buffer[nUsed++] = lpsz[i];
    }
    if (nUsed > 0) Write(buffer, nUsed);
}
