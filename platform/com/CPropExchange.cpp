/*
 * Saves, loads or resets a control's properties through one set of calls. The byte form stores
 * bare 4-byte values without names, so loading must ask for them in the order they were saved. A
 * failed read is remembered in m_bFailed and makes the later reads fail too.
 */
#include "platform/com/CPropExchange.h"

BOOL PX_Long(CPropExchange* pPX, LPCSTR pszPropName, LONG& lValue, LONG lDefault) {
    // With no exchange object the result is FALSE and lValue keeps its value.
    return pPX != nullptr && pPX->ExchangeLong(pszPropName, lValue, lDefault);
}

namespace zplat {

BytesPropExchange::BytesPropExchange(std::vector<BYTE>& rBytes) : CPropExchange(FALSE), m_pOut(&rBytes) {}

BytesPropExchange::BytesPropExchange(const BYTE* pBytes, std::size_t nLength)
    : CPropExchange(TRUE), m_pIn(pBytes), m_nLength(pBytes != nullptr ? nLength : 0) {}

BOOL BytesPropExchange::ReadWord(DWORD& rdwValue) {
    // m_nOffset never passes m_nLength, so the unsigned subtraction cannot wrap: of 6 bytes, the
    // first read leaves 2 and the second fails.
    if (m_bFailed || m_nLength - m_nOffset < 4) {
        m_bFailed = true;
        return FALSE;
    }
    rdwValue = 0;
    // Starts from the highest byte: 78 56 34 12 becomes 0x12345678.
    for (int i = 3; i >= 0; --i) rdwValue = (rdwValue << 8) | m_pIn[m_nOffset + static_cast<std::size_t>(i)];
    m_nOffset += 4;
    return TRUE;
}

void BytesPropExchange::WriteWord(DWORD dwValue) {
    for (int i = 0; i < 4; ++i) m_pOut->push_back(static_cast<BYTE>((dwValue >> (8 * i)) & 0xFFu));
}

BOOL BytesPropExchange::ExchangeVersion(DWORD& dwVersionLoaded, DWORD dwVersionDefault, BOOL bConvert) {
    if (!m_bLoading) {
        WriteWord(dwVersionDefault);
        m_dwVersion = dwVersionDefault;
        dwVersionLoaded = dwVersionDefault;
        return TRUE;
    }
    DWORD dwVersion = 0;
    if (!ReadWord(dwVersion)) return FALSE;
    // Data of another version is taken only when the control converts it.
    if (dwVersion != dwVersionDefault && !bConvert) {
        m_bFailed = true;
        return FALSE;
    }
    m_dwVersion = dwVersion;
    dwVersionLoaded = dwVersion;
    return TRUE;
}

BOOL BytesPropExchange::ExchangeLong(LPCSTR, LONG& rlValue, LONG lDefault) {
    if (!m_bLoading) {
        // The cast keeps the bits, so -1 is stored as FF FF FF FF and loads as -1 again.
        WriteWord(static_cast<DWORD>(rlValue));
        return TRUE;
    }
    DWORD dwValue = 0;
    if (!ReadWord(dwValue)) {
        rlValue = lDefault;
        return FALSE;
    }
    rlValue = static_cast<LONG>(dwValue);
    return TRUE;
}

BOOL ResetPropExchange::ExchangeVersion(DWORD& dwVersionLoaded, DWORD dwVersionDefault, BOOL) {
    m_dwVersion = dwVersionDefault;
    dwVersionLoaded = dwVersionDefault;
    return TRUE;
}

BOOL ResetPropExchange::ExchangeLong(LPCSTR, LONG& rlValue, LONG lDefault) {
    rlValue = lDefault;
    return TRUE;
}

}  // namespace zplat
