// CPropExchange: the one walk over a control's saved properties that serves saving, loading and
// resetting. The control's DoPropExchange names each property once; the exchange object decides
// whether it is written, read or set to its default.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/WinTypes.h"

class CPropExchange {
public:
    virtual ~CPropExchange() = default;

    BOOL IsLoading() const { return m_bLoading; }
    // The version of the data being loaded (after ExchangeVersion), or the one being saved.
    DWORD GetVersion() const { return m_dwVersion; }

    // The data's version comes first: saving writes dwVersionDefault; loading reads it into
    // dwVersionLoaded, and takes data of another version only when bConvert allows converting
    // it; a reset gives dwVersionDefault. FALSE when the data is short or refused.
    virtual BOOL ExchangeVersion(DWORD& dwVersionLoaded, DWORD dwVersionDefault, BOOL bConvert) = 0;
    // One 32-bit property: written, read, or set to lDefault when loading finds nothing.
    virtual BOOL ExchangeLong(LPCSTR pszPropName, LONG& rlValue, LONG lDefault) = 0;

protected:
    explicit CPropExchange(BOOL bLoading) : m_bLoading(bLoading) {}
    BOOL m_bLoading;
    DWORD m_dwVersion = 0;
};

// A LONG property with its default.
BOOL PX_Long(CPropExchange* pPX, LPCSTR pszPropName, LONG& lValue, LONG lDefault);

namespace zplat {

// Saving into bytes, or loading from them: each value as 4 bytes, least significant first,
// in the order DoPropExchange names them, the version first.
class BytesPropExchange final : public CPropExchange {
public:
    // Saving: the bytes grow in rBytes.
    explicit BytesPropExchange(std::vector<BYTE>& rBytes);
    // Loading from the bytes given.
    BytesPropExchange(const BYTE* pBytes, std::size_t nLength);

    BOOL ExchangeVersion(DWORD& dwVersionLoaded, DWORD dwVersionDefault, BOOL bConvert) override;
    BOOL ExchangeLong(LPCSTR pszPropName, LONG& rlValue, LONG lDefault) override;

    // Loading: the bytes read so far, and whether a value was missing or the version refused
    // (every value after that takes its default and reads nothing).
    std::size_t Consumed() const { return m_nOffset; }
    bool Failed() const { return m_bFailed; }

private:
    BOOL ReadWord(DWORD& rdwValue);
    void WriteWord(DWORD dwValue);

    std::vector<BYTE>* m_pOut = nullptr;
    const BYTE* m_pIn = nullptr;
    std::size_t m_nLength = 0;
    std::size_t m_nOffset = 0;
    bool m_bFailed = false;
};

// Resetting: every property gets its default, the version the default version.
class ResetPropExchange final : public CPropExchange {
public:
    ResetPropExchange() : CPropExchange(TRUE) {}
    BOOL ExchangeVersion(DWORD& dwVersionLoaded, DWORD dwVersionDefault, BOOL bConvert) override;
    BOOL ExchangeLong(LPCSTR pszPropName, LONG& rlValue, LONG lDefault) override;
};

}  // namespace zplat
