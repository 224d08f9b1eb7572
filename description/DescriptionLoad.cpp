// ExtractVariableFromCsvData: building the registry from the host's description, with the first
// read of every group.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "control/CZARN_DataManagerCtrl.h"
#include "control/DataManagerTimers.h"
#include "description/CsvDescriptionReader.h"
#include "outside/CBstr.h"
#include "outside/CZARN_Data.h"
#include "outside/CZARN_Dialog.h"
#include "outside/CZARN_Group.h"
#include "outside/CZARN_OleWndEx.h"
#include "ui/CVariableDlg.h"
#include "ui/ViewerTemplate.h"

using zplat::CriticalSectionScope;

namespace {

// Hands each record to the control in line order. Once the registry outgrows the processor's
// caches, a variable record waits until a few more lines have been read: meanwhile the
// registry's slot for its name and its place in its group are fetched from memory, which would
// otherwise be the main cost of entering a name and placing the member. Nothing is observable in
// between: reading lines touches nothing but the text. A waiting record keeps its name in its
// own slot (the reader's text of it lasts one call); a record whose name is too long for a slot
// lets every waiting record go first and then goes at once.
class RecordApplier final : public zarn::CsvDescriptionSink {
public:
    explicit RecordApplier(CZARN_DataManagerCtrl& ctrl) : m_ctrl(ctrl) {}
    void OnGroupRecord(const zarn::CsvGroupRecord& record) override {
        ApplyWaitingRecords();
        m_ctrl.ApplyGroupRecord(record);
    }
    void OnVariableRecord(const zarn::CsvVariableRecord& record) override {
        const bool bFetching = m_ctrl.m_mapVariables.Prefetch(record.nNameHash);
        if ((!bFetching && m_nWaiting == 0) || record.strName.size() > kSlotName) {
            ApplyWaitingRecords();
            m_ctrl.ApplyVariableRecord(record);
            return;
        }
        // The member's place in its group is fetched too: in a description that lists its
        // variables in another order than their groups' positions, it lies anywhere.
        if (CObject* pGroup = m_ctrl.m_arrGroups.GetAt(record.lGroupIndex))
            static_cast<const CZARN_Group*>(pGroup)->PrefetchElementAt(record.lPosition);
        if (m_nWaiting == kWaiting) ApplyOldest();
        Slot& slot = m_waiting[(m_nOldest + m_nWaiting) % kWaiting];
        slot.record = record;
        if (!record.strName.empty()) std::memcpy(slot.acName, record.strName.data(), record.strName.size());
        slot.record.strName = std::string_view(slot.acName, record.strName.size());
        ++m_nWaiting;
    }
    // Applies every record still waiting, oldest first.
    void ApplyWaitingRecords() {
        while (m_nWaiting > 0) ApplyOldest();
    }

private:
    static constexpr std::size_t kWaiting = 8;
    static constexpr std::size_t kSlotName = 48;  // the usual names are 10 to 30 bytes

    struct Slot {
        zarn::CsvVariableRecord record;
        char acName[kSlotName];
    };

    // A record that fails ends the load as it would have without waiting: the records read
    // after it are dropped, never applied.
    void ApplyOldest() {
        const std::size_t nRecord = m_nOldest;
        m_nOldest = (m_nOldest + 1) % kWaiting;
        --m_nWaiting;
        try {
            m_ctrl.ApplyVariableRecord(m_waiting[nRecord].record);
        } catch (...) {
            m_nWaiting = 0;
            throw;
        }
    }

    CZARN_DataManagerCtrl& m_ctrl;
    Slot m_waiting[kWaiting];
    std::size_t m_nOldest = 0;
    std::size_t m_nWaiting = 0;
};

// Lines in the text: every variable record is one, so the registry can be made large enough
// for all of them at once instead of growing again and again while they come.
std::size_t CountLines(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

}  // namespace

void CZARN_DataManagerCtrl::ExtractVariableFromCsvData(LPCSTR a_lpCsvData) {
    // Step 1: the host's tools.
    if (m_pCommonTools != nullptr) {
        CZARN_OleWndEx* pCommunicationLayer = nullptr;
        m_pCommonTools->InvokeHelperEx(m_strGetTool, &pCommunicationLayer, "CommunicationLayer");
        m_pCommunicationLayer = pCommunicationLayer;

        CString strDebug;
        m_pCommonTools->InvokeHelperEx(m_strGetInformation, &strDebug, "DEBUG");
        // A text that contains "DEBUG" (case-sensitive) means debug mode: the variable viewer is
        // made once, with the tools of this first load, and shows at once.
        if (strDebug.Find("DEBUG") >= 0 && m_pVariableDlg == nullptr) {
            m_pVariableDlg = new CVariableDlg(this);
            m_pVariableDlg->m_pCommonTools = m_pCommonTools;
            m_pVariableDlg->m_pcsAccess = &m_csAccess;
            m_pVariableDlg->Create(IDD_VARIABLE_DIALOG, this);
        }
    }

    // Step 2: the description, record by record, under one hold of the lock: another thread
    // waits for the whole description instead of taking the lock between two records, and
    // nothing here calls out of the control (no linked control is shown a value until the
    // first read below).
    {
        const std::string_view text =
            a_lpCsvData != nullptr ? std::string_view(a_lpCsvData) : std::string_view();
        CriticalSectionScope lock(&m_csAccess);
        // Room for every line's name at once; without it (no memory for that much room), the
        // registry grows as the names come, as it otherwise would.
        try {
            m_mapVariables.Reserve(static_cast<std::size_t>(m_mapVariables.GetCount()) + CountLines(text));
        } catch (const std::bad_alloc&) {
        }
        RecordApplier applier(*this);
        try {
            zarn::ReadCsvDescription(text, applier);
        } catch (...) {
            // The reader itself failed: what it read before is applied, as if each line had gone
            // in at once. (A record that failed to apply has dropped those that waited after it.)
            applier.ApplyWaitingRecords();
            throw;
        }
        applier.ApplyWaitingRecords();
    }

    // Step 3: the first read; a group that gives no block ends the load here.
    if (m_pCommunicationLayer != nullptr && !ReadEveryGroupOnce()) return;

    // Step 4: a viewer takes the whole group array.
    if (m_pVariableDlg != nullptr) m_pVariableDlg->SetGroups(m_arrGroups);

    // Step 5: the host-styled message box, replaced only when the host names one.
    CString strMessageBox;
    if (m_pCommonTools != nullptr)
        m_pCommonTools->InvokeHelperEx(m_strGetInformation, &strMessageBox, "MESSAGEBOX");
    if (!strMessageBox.IsEmpty()) {
        delete m_pMessageBox;
        m_pMessageBox = nullptr;
        m_pMessageBox = new CZARN_Dialog();
        m_pMessageBox->SetCommonTools(m_pCommonTools);
        m_pMessageBox->SetParam(strMessageBox);
    }

    // Step 6: polling starts when the start timer expires.
    SetTimer(kStartTimerId, kStartAfterLoadMs, nullptr);
}

void CZARN_DataManagerCtrl::ApplyGroupRecord(const zarn::CsvGroupRecord& record) {
    // An index outside 0..kMaxGroupIndex would make one line grow the array without bound.
    if (record.lIndex < 0 || record.lIndex > kMaxGroupIndex) return;
    auto pGroup = std::make_unique<CZARN_Group>(record.strName, record.sStartLocation, record.dwStartAddress,
                                                record.dwSize);
    // A group that a later record replaces stays with the control until it is destroyed: its
    // variables stay in it and a viewer may still show it, but it is no longer read.
    CObject* pReplaced = m_arrGroups.GetAt(record.lIndex);
    if (pReplaced != nullptr) m_arrRetiredGroups.Add(pReplaced);
    try {
        m_arrGroups.SetAtGrow(record.lIndex, pGroup.get());
    } catch (...) {
        if (pReplaced != nullptr) m_arrRetiredGroups.SetSize(m_arrRetiredGroups.GetSize() - 1);
        throw;
    }
    pGroup.release();
}

void CZARN_DataManagerCtrl::ApplyVariableRecord(const zarn::CsvVariableRecord& record) {
    // The load holds m_csAccess for the whole description (ExtractVariableFromCsvData).
    // One look-up finds the name or enters it; a new entry is null until its variable exists,
    // and goes again if creating the variable fails, so no name is ever left without one.
    // A new variable's name is the registry's own copy of its key: the name is stored once.
    const char* pszStoredName = nullptr;
    CObject*& rEntry = m_mapVariables.ValueOf(record.strName, record.nNameHash, pszStoredName);
    CZARN_Data* pVariable = static_cast<CZARN_Data*>(rEntry);
    if (pVariable != nullptr) {
        pVariable->m_pCommunicationLayer = m_pCommunicationLayer;
    } else {
        pVariable = NewVariableAt(rEntry, pszStoredName, static_cast<SHORT>(record.sSize == 1 ? 0 : -1));
    }
    pVariable->m_dwAddress = record.dwAddress;
    pVariable->m_sLocation = record.sLocation;
    pVariable->m_sValueCount = record.sSize;

    // A group index that names no slot, like an empty slot, leaves the variable in no group; a
    // position outside 0..kMaxElementIndex places it nowhere.
    if (record.lGroupIndex < 0 || record.lGroupIndex >= m_arrGroups.GetSize()) return;
    auto* pGroup = static_cast<CZARN_Group*>(m_arrGroups.GetAt(record.lGroupIndex));
    if (pGroup == nullptr || record.lPosition < 0 || record.lPosition > CZARN_Group::kMaxElementIndex) return;
    pGroup->SetElementAt(record.lPosition, pVariable);
}

bool CZARN_DataManagerCtrl::ReadEveryGroupOnce() {
    // The array's size is taken afresh before each slot.
    for (INT_PTR i = 0; i < m_arrGroups.GetSize(); ++i) {
        auto* pGroup = static_cast<CZARN_Group*>(m_arrGroups.GetAt(i));
        if (pGroup == nullptr) continue;
        CBstr* pRead = nullptr;
        int nError = 0;  // not looked at here
        ReadGroupBlock(*pGroup, pRead, nError);
        const std::unique_ptr<CBstr> pBlock(pRead);
        if (!pBlock) return false;
        DistributeGroupBlock(*pGroup, *pBlock, /*bFirstRead=*/true);
    }
    return true;
}
