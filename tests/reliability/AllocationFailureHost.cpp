/*
 * Builds a control wired to fake tools and a fake processor, reads its registry into a comparable
 * snapshot, and repeats an operation with one heap allocation after another failing. A host is
 * made, loaded and started, in that order, usually afresh in the setup step of the loop; the
 * operation then runs with the fault armed, and the check step takes a snapshot and looks at the
 * lock. Block contents depend only on size and read number, so two runs with the same reads can be
 * compared value by value.
 */
#include "tests/reliability/AllocationFailureHost.h"

#include <new>

#include "control/DataManagerTimers.h"
#include "outside/CZARN_Data.h"
#include "outside/CZARN_Group.h"
#include "platform/core/AllocationFaults.h"
#include "platform/core/CriticalSection.h"
#include "platform/loop/MessageLoop.h"

namespace zarn::test {

AllocationFailureHost::AllocationFailureHost(zplat::ManualClock& rClock) : clock(rClock) {
    ctrl = std::make_unique<CZARN_DataManagerCtrl>();
    ctrl->CreateControlWindow();
    // The cast to the base comes before the pointer is stored or turned into an integer, because
    // the receiver gets an untyped address and the base part need not lie at the start of the
    // object.
    tools.tools["CommunicationLayer"] = static_cast<CZARN_OleWndEx*>(&processor);
    ctrl->SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
    // Every read gets a block of the group's size with bytes of its own.
    processor.onRead = [this] {
        const FakeCommunicationLayer::Request& request = processor.requests.back();
        processor.fallback.block = Pattern(static_cast<DWORD>(request.nSize), nReads++);
    };
}

// Members go in reverse order of declaration, so the control, declared after the fakes, is
// destroyed while the tools and processor it points to still exist.
AllocationFailureHost::~AllocationFailureHost() = default;

std::vector<BYTE> AllocationFailureHost::Pattern(DWORD dwSize, int nRead) {
    std::vector<BYTE> bytes(dwSize);
    // Values run from 1 to 251 and are never 0, so a byte that was read cannot pass for a zeroed
    // one. Read 0 begins 1, 8, 15 and read 1 begins 14, 21, 28; the pattern repeats after 251
    // reads.
    for (DWORD i = 0; i < dwSize; ++i)
        bytes[i] = static_cast<BYTE>(1 + (i * 7 + static_cast<DWORD>(nRead) * 13) % 251);
    return bytes;
}

void AllocationFailureHost::Load(const char* pszText) {
    ctrl->ExtractVariableFromCsvData(pszText);
}

void AllocationFailureHost::StartPolling() {
    zplat::AdvanceTime(zplat::Duration(kStartAfterLoadMs));
}

RegistrySnapshot AllocationFailureHost::Snapshot(std::vector<std::string>& rProblems) const {
    RegistrySnapshot snapshot;
    POSITION position = ctrl->m_mapVariables.GetStartPosition();
    while (position != nullptr) {
        CString strKey;
        CObject* pObject = nullptr;
        ctrl->m_mapVariables.GetNextAssoc(position, strKey, pObject);
        if (pObject == nullptr) {
            rProblems.push_back("the name " + std::string(strKey.GetString()) + " has no variable");
            continue;
        }
        const auto& variable = *static_cast<const CZARN_Data*>(pObject);
        RegistrySnapshot::Variable& state = snapshot.variables[strKey.GetString()];
        state.dwAddress = variable.m_dwAddress;
        state.sLocation = variable.m_sLocation;
        state.sValueCount = variable.m_sValueCount;
        for (int i = 0; i < state.sValueCount; ++i) state.values.push_back(variable.GetValue(i));
    }
    for (INT_PTR i = 0; i < ctrl->m_arrGroups.GetSize(); ++i) {
        auto* pGroup = static_cast<CZARN_Group*>(ctrl->m_arrGroups.GetAt(i));
        // Empty slots are skipped without renumbering: the snapshot's key stays the slot's index
        // in the array.
        if (pGroup == nullptr) continue;
        RegistrySnapshot::Group& group = snapshot.groups[i];
        group.strName = pGroup->GetName().GetString();
        group.sLocation = pGroup->GetStartLocation();
        group.dwAddress = pGroup->GetStartAdress();
        group.dwSize = pGroup->GetSize();
        // The walk's place is the control's: it is put back as it was.
        const int nWalk = pGroup->GetWalkPosition();
        for (CObject* pMember = pGroup->GetFirstElement(); pMember != nullptr;
             pMember = pGroup->GetNextElement()) {
            const auto* pVariable = dynamic_cast<const CZARN_Data*>(pMember);
            if (pVariable == nullptr) {
                rProblems.push_back("group " + group.strName + " holds something that is no variable");
                continue;
            }
            const std::string strName = pVariable->GetVarName().GetString();
            CObject* pFound = nullptr;
            // Finding the name is not enough. The map must hold this very object, or the group
            // points to a different variable of the same name.
            if (!ctrl->m_mapVariables.Lookup(strName.c_str(), pFound) || pFound != pMember)
                rProblems.push_back("group " + group.strName + " holds " + strName +
                                    ", which the map does not");
            group.members[pGroup->GetWalkPosition()] = strName;
        }
        pGroup->SetWalkPosition(nWalk);
    }
    return snapshot;
}

bool AllocationFailureHost::LockReleased() const {
    return zplat::CriticalSectionDepth(&ctrl->m_csAccess) == 0 &&
           !zplat::CriticalSectionHeld(&ctrl->m_csAccess);
}

// Catches std::bad_alloc only; any other exception passes through to the test.
bool EscapesOutOfMemory(const std::function<void()>& run) {
    try {
        run();
    } catch (const std::bad_alloc&) {
        return true;
    }
    return false;
}

int ForEveryFailingAllocation(const std::function<void()>& setup, const std::function<void()>& operation,
                              const std::function<void(int nFailing, bool bFired)>& check, int nLimit) {
    // An operation that makes three allocations fires the fault for n = 1, 2 and 3, completes at n
    // = 4, and 4 is returned.
    for (int n = 1; n <= nLimit; ++n) {
        setup();
        zplat::FailAllocation(zplat::AllocSite::Heap, n);
        try {
            operation();
        } catch (...) {
            // The fault is disarmed before the exception travels on, so that it cannot strike in
            // the caller's code or a later test.
            zplat::ResetAllocationFaults();
            throw;
        }
        const bool bFired = zplat::AllocationFaultFired(zplat::AllocSite::Heap);
        zplat::ResetAllocationFaults();
        check(n, bFired);
        if (!bFired) return n;
    }
    return 0;
}

}  // namespace zarn::test
