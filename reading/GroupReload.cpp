// Reading "Preset" or "Settings" at once when the host asks, and the ReloadPresets method, which
// takes no part in it.
#include <memory>
#include <new>

#include "control/CZARN_DataManagerCtrl.h"
#include "outside/CBstr.h"
#include "outside/CZARN_Group.h"

using zplat::CriticalSectionScope;

LRESULT CZARN_DataManagerCtrl::OnReloadPreset(WPARAM, LPARAM) {
    ReloadGroup("Preset");
    return 0;
}

LRESULT CZARN_DataManagerCtrl::OnReloadSettings(WPARAM, LPARAM) {
    ReloadGroup("Settings");
    return 0;
}

void CZARN_DataManagerCtrl::ReloadPresets() {}

// Held for the whole reload, the blocking read included. Every failure ends it silently, memory
// running out included, with the sender answered as always: the processor's silence is the
// polling cycle's to notice.
void CZARN_DataManagerCtrl::ReloadGroup(const char* pszGroupName) try {
    CriticalSectionScope lock(&m_csAccess);
    if (m_pCommunicationLayer == nullptr) return;
    CZARN_Group* pGroup = FindGroup(pszGroupName);
    if (pGroup == nullptr) return;

    CBstr* pRead = nullptr;
    int nError = 0;
    const int nResult = ReadGroupBlock(*pGroup, pRead, nError);
    const std::unique_ptr<CBstr> pBlock(pRead);
    if (nResult == 0 || nError != 0 || !pBlock) return;
    if (static_cast<DWORD>(pBlock->GetLength()) < pGroup->m_dwExpectedLength) return;
    DistributeGroupBlock(*pGroup, *pBlock, /*bFirstRead=*/false);
} catch (const std::bad_alloc&) {
}
