// Looking into the groups without touching the processor: a group object, its values packed as
// bytes (the on-air data), and a variable's offset in the "Preset" data.
#include <memory>

#include "control/CZARN_DataManagerCtrl.h"
#include "outside/CBstr.h"
#include "outside/CZARN_Data.h"
#include "outside/CZARN_Group.h"
#include "reading/GroupWalk.h"

using zarn::ForEachMember;

// Takes the first slot whose name matches exactly, case included, and passes over null slots. The
// group stays in m_arrGroups; the caller gets only a pointer to it.
CZARN_Group* CZARN_DataManagerCtrl::FindGroup(const char* pszGroupName) const {
    for (INT_PTR i = 0; i < m_arrGroups.GetSize(); ++i) {
        auto* pGroup = static_cast<CZARN_Group*>(m_arrGroups.GetAt(i));
        if (pGroup != nullptr && pGroup->GetName() == pszGroupName) return pGroup;
    }
    return nullptr;
}

LONG_PTR CZARN_DataManagerCtrl::GetGroup(LPCSTR a_szGroupName) {
    return reinterpret_cast<LONG_PTR>(FindGroup(a_szGroupName != nullptr ? a_szGroupName : ""));
}

LONG_PTR CZARN_DataManagerCtrl::GetOnAirData() {
    return GetOnAirDataEx("Preset");
}

LONG_PTR CZARN_DataManagerCtrl::GetOnAirDataEx(LPCSTR a_szGroupName) {
    // A null name is looked up as an empty one. An unknown group gives 0, while a group without
    // values gives an empty block.
    CZARN_Group* pGroup = FindGroup(a_szGroupName != nullptr ? a_szGroupName : "");
    if (pGroup == nullptr) return 0;
    auto pPacked = std::make_unique<CBstr>();
    ForEachMember(*pGroup, [&](CZARN_Data& variable) {
        const int nCount = variable.m_sValueCount;
        // Only the low byte of each value is kept: 300 packs as 44, -1 as 255. A count of zero or
        // less adds nothing, just as DistributeBlock takes no bytes for it.
        for (int i = 0; i < nCount; ++i) *pPacked += static_cast<unsigned char>(variable.GetValue(i) & 0xFF);
        return true;
    });
    return reinterpret_cast<LONG_PTR>(pPacked.release());  // the caller's from now on
}

LONG CZARN_DataManagerCtrl::GetOffsetForData(LPCSTR a_szVarName) {
    CString strName(a_szVarName);
    strName.MakeUpper();
    CZARN_Group* pPreset = FindGroup("Preset");
    if (pPreset == nullptr) return -1;
    LONG lOffset = -1;
    ForEachMember(*pPreset, [&](CZARN_Data& variable) {
        if (variable.GetVarName() != strName) return true;
        // Set by a distribution that records offsets: after variables of 4 and 2 values the next
        // one has 6. Being a WORD it is never negative, so -1 can only mean not found.
        lOffset = static_cast<LONG>(variable.m_wGroupOffset);
        return false;
    });
    return lOffset;
}
