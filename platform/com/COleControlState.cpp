// The control's saved data: one walk of DoPropExchange saves, loads or resets it.
#include "platform/com/COleControl.h"
#include "platform/com/CPropExchange.h"

BOOL COleControl::ExchangeVersion(CPropExchange* pPX, DWORD dwVersionDefault, BOOL bConvert) {
    return pPX != nullptr && pPX->ExchangeVersion(m_dwVersionLoaded, dwVersionDefault, bConvert);
}

void COleControl::DoPropExchange(CPropExchange* pPX) {
    PX_Long(pPX, "_ExtentX", m_cxExtent, kDefaultExtent);
    PX_Long(pPX, "_ExtentY", m_cyExtent, kDefaultExtent);
}

void COleControl::OnResetState() {
    zplat::ResetPropExchange px;
    DoPropExchange(&px);
}

std::vector<BYTE> COleControl::SaveState() {
    std::vector<BYTE> bytes;
    zplat::BytesPropExchange px(bytes);
    DoPropExchange(&px);
    return bytes;
}

BOOL COleControl::LoadState(const BYTE* pBytes, std::size_t nLength) {
    zplat::BytesPropExchange px(pBytes, nLength);
    DoPropExchange(&px);
    // Data the walk could not take in full leaves the control at its defaults.
    if (px.Failed() || px.Consumed() != nLength) {
        OnResetState();
        return FALSE;
    }
    return TRUE;
}
