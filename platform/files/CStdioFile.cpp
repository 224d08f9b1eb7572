/*
 * Adds line feed translation on top of CFile's descriptor and WriteAll. Open fixes the mode and
 * clears the failure mark that silences WriteString after a failed write.
 */
#include "platform/files/CStdioFile.h"

#include <cstddef>
#include <cstring>

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags) {
    m_bText = (nOpenFlags & typeBinary) == 0;
    m_bFailed = false;
    return CFile::Open(lpszFileName, nOpenFlags);
}

void CStdioFile::WriteString(LPCSTR lpsz) {
    if (lpsz == nullptr || !IsOpen() || m_bFailed) return;
    const std::size_t nLength = std::strlen(lpsz);
    if (!m_bText) {
        m_bFailed = !WriteAll(lpsz, nLength);
        return;
    }
    // Translated a piece at a time through a buffer of fixed size: no allocation per text.
    constexpr std::size_t kBuffer = 4096;
    char buffer[kBuffer];
    std::size_t nUsed = 0;
    for (std::size_t i = 0; i < nLength; ++i) {
        // One input character may need two bytes, so the buffer is emptied while a full pair still
        // fits; a CR and its LF are never split between buffers.
        if (nUsed + 2 > kBuffer) {
            if (!WriteAll(buffer, nUsed)) {
                m_bFailed = true;
                return;
            }
            nUsed = 0;
        }
        if (lpsz[i] == '\n') buffer[nUsed++] = '\r';
        buffer[nUsed++] = lpsz[i];
    }
    if (nUsed > 0 && !WriteAll(buffer, nUsed)) m_bFailed = true;
}
