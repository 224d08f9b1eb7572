// The variable viewer: the group combo box, the rows and their values, the refresh timer, the
// layout, and the right-click that turns a variable into a description.
#include "ui/CVariableDlg.h"

#include <new>
#include <typeinfo>
#include <utility>

#include "control/DataManagerMessages.h"
#include "outside/CZARN_Data.h"
#include "outside/CZARN_Group.h"
#include "platform/dialogs/ControlNotifications.h"
#include "ui/CControlConfigDlg.h"
#include "ui/ViewerTemplate.h"

namespace {

// Where the list's top edge goes once the window has been resized, in pixels.
constexpr int kListTop = 50;
constexpr int kColumnWidth = 100;

// The element as a variable, null when it is none. The exact type is asked first, as every
// variable of a group is a CZARN_Data itself: a full dynamic_cast for each row took a tenth of a
// refresh.
CZARN_Data* AsVariable(CObject* pElement) {
    if (pElement == nullptr) return nullptr;
    if (typeid(*pElement) == typeid(CZARN_Data)) return static_cast<CZARN_Data*>(pElement);
    return dynamic_cast<CZARN_Data*>(pElement);
}

bool IsChecked(CWnd* pButton) {
    return pButton != nullptr && pButton->SendMessage(BM_GETCHECK) == BST_CHECKED;
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CVariableDlg, CDialog)
    ON_CBN_CLOSEUP(IDC_GROUP_COMBO, OnCloseupGroupCombo)
    ON_CBN_SELCHANGE(IDC_GROUP_COMBO, OnSelchangeGroupCombo)
    ON_CBN_EDITCHANGE(IDC_GROUP_COMBO, OnSelchangeGroupCombo)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_NOTIFY(NM_RCLICK, IDC_VARIABLE_LIST, OnRclickVariableList)
END_MESSAGE_MAP()
// clang-format on

CVariableDlg::CVariableDlg(CWnd* pParent)
    : CDialog(IDD_VARIABLE_DIALOG, pParent),
      m_pRadioAscii(nullptr),
      m_pRadioDec(nullptr),
      m_pRadioHex(nullptr),
      m_pRadioBin(nullptr),
      m_pParent(pParent),
      m_bRowsBuilt(false),
      m_pCommonTools(nullptr),
      m_pcsAccess(nullptr),
      m_pAlive(std::make_shared<bool>(true)),
      m_nHandling(0),
      m_bDeleteWhenHandled(false) {}

CVariableDlg::~CVariableDlg() {
    *m_pAlive = false;
    m_arrGroups.RemoveAll();
    m_entrySlots.clear();
    // Here, while the object is still a viewer: the window's timer goes with it.
    DestroyWindow();
}

void CVariableDlg::DestroyAndDelete() {
    *m_pAlive = false;
    m_arrGroups.RemoveAll();
    m_entrySlots.clear();
    m_pcsAccess = nullptr;
    m_pParent = nullptr;
    DestroyWindow();
    // A refresh that is running finds no window, no buttons and no groups when it goes on.
    if (m_nHandling > 0) {
        m_bDeleteWhenHandled = true;
        return;
    }
    delete this;
}

LRESULT CVariableDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    struct Handling {
        CVariableDlg& dlg;
        explicit Handling(CVariableDlg& d) : dlg(d) { ++dlg.m_nHandling; }
        ~Handling() {
            if (--dlg.m_nHandling == 0 && dlg.m_bDeleteWhenHandled) delete &dlg;
        }
        Handling(const Handling&) = delete;
        Handling& operator=(const Handling&) = delete;
    } handling(*this);
    return CDialog::WindowProc(message, wParam, lParam);
}

void CVariableDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GROUP_COMBO, m_cbGroups);
    DDX_Control(pDX, IDC_VARIABLE_LIST, m_lcVariables);
}

BOOL CVariableDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    m_pRadioAscii = GetDlgItem(IDC_RADIO_ASCII);
    m_pRadioDec = GetDlgItem(IDC_RADIO_DEC);
    m_pRadioHex = GetDlgItem(IDC_RADIO_HEX);
    m_pRadioBin = GetDlgItem(IDC_RADIO_BIN);
    if (m_pRadioDec != nullptr) m_pRadioDec->SendMessage(BM_SETCHECK, BST_CHECKED);

    m_lcVariables.InsertColumn(0, "Variable Name", LVCFMT_LEFT, kColumnWidth);
    m_lcVariables.InsertColumn(1, "Value", LVCFMT_LEFT, kColumnWidth);
    return TRUE;
}

void CVariableDlg::SetGroups(const CObArray& groups) {
    m_arrGroups.Copy(groups);
    m_entrySlots.clear();
    m_cbGroups.SendMessage(CB_RESETCONTENT);
    for (INT_PTR nSlot = 0; nSlot < m_arrGroups.GetSize(); ++nSlot) {
        auto* pGroup = static_cast<CZARN_Group*>(m_arrGroups.GetAt(nSlot));
        if (pGroup == nullptr) continue;
        const CString strName = pGroup->GetName();
        m_cbGroups.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strName)));
        m_entrySlots.push_back(nSlot);
    }
}

CObject* CVariableDlg::GroupOfEntry(int nEntry) const {
    if (nEntry < 0 || static_cast<std::size_t>(nEntry) >= m_entrySlots.size()) return nullptr;
    return m_arrGroups.GetAt(m_entrySlots[static_cast<std::size_t>(nEntry)]);
}

void CVariableDlg::RefreshList() {
    // Memory that runs out during a refresh ends it there, inside the viewer (it runs on a timer
    // and on the user's choices, with nobody to hand the failure to). A list that was being built
    // goes again, so the next refresh builds it whole instead of adding its rows a second time.
    try {
        FillList();
    } catch (const std::bad_alloc&) {
        if (!m_bRowsBuilt) m_lcVariables.SendMessage(LVM_DELETEALLITEMS);
    }
}

void CVariableDlg::FillList() {
    zarn::ViewerFormat format = zarn::ViewerFormat::None;
    if (IsChecked(m_pRadioAscii))
        format = zarn::ViewerFormat::Ascii;
    else if (IsChecked(m_pRadioDec))
        format = zarn::ViewerFormat::Dec;
    else if (IsChecked(m_pRadioHex))
        format = zarn::ViewerFormat::Hex;
    else if (IsChecked(m_pRadioBin))
        format = zarn::ViewerFormat::Bin;

    const int nSelection = static_cast<int>(m_cbGroups.SendMessage(CB_GETCURSEL));
    const int nCount = static_cast<int>(m_cbGroups.SendMessage(CB_GETCOUNT));
    auto* pGroup = nSelection >= 0 && nSelection < nCount
                       ? static_cast<CZARN_Group*>(GroupOfEntry(nSelection))
                       : nullptr;
    if (pGroup != nullptr) {
        // The texts are taken under the registry's lock, since a host may write values from
        // another thread (and a growing variable moves its values), and shown after it.
        RowTexts texts;
        ReadRows(*pGroup, format, texts);
        for (std::size_t nRow = 0; nRow < texts.rows.size(); ++nRow) {
            const RowTexts::Row& row = texts.rows[nRow];
            const int nItem = static_cast<int>(nRow);
            if (!m_bRowsBuilt) m_lcVariables.InsertItem(nItem, texts.strTexts.data() + row.nName);
            // A variable without values never has its cell written.
            if (row.bHasValues) m_lcVariables.SetItemText(nItem, 1, texts.strTexts.data() + row.nValues);
        }
    }
    m_bRowsBuilt = true;
}

void CVariableDlg::ReadRows(CZARN_Group& group, zarn::ViewerFormat format, RowTexts& texts) {
    struct Lock {
        LPCRITICAL_SECTION pcs;
        explicit Lock(LPCRITICAL_SECTION p) : pcs(p) {
            if (pcs != nullptr) EnterCriticalSection(pcs);
        }
        ~Lock() {
            if (pcs != nullptr) LeaveCriticalSection(pcs);
        }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
    } lock(m_pcsAccess);

    // Room for as much as the last refresh wrote; a refresh nested in this one (a hook of the
    // list that lets the timer run) has its own buffers.
    texts.strTexts.reserve(m_nTextsReserve);
    texts.rows.reserve(m_nRowsReserve);
    std::string& strTexts = texts.strTexts;
    // An empty first place is passed over; the walk ends at the first empty place after it.
    CObject* pElement = group.GetFirstElement();
    do {
        // A group holds variables only; anything else is passed over like an empty place.
        if (CZARN_Data* pVariable = AsVariable(pElement)) {
            RowTexts::Row row;
            if (!m_bRowsBuilt) {
                row.nName = strTexts.size();
                strTexts.append(pVariable->GetVarName().View());
                strTexts.push_back('\0');
            }
            // The cell gets all the pieces at once: written again after every piece, the
            // growing text would be copied once per value, quadratic in the count.
            const SHORT sCount = pVariable->m_sValueCount;
            row.bHasValues = sCount > 0;
            row.nValues = strTexts.size();
            for (int j = 0; j < sCount; ++j) {
                char achPiece[zarn::kViewerPieceMax];
                strTexts.append(achPiece, zarn::WriteViewerValuePiece(format, pVariable->GetValue(j),
                                                                      sCount > 1, achPiece));
            }
            strTexts.push_back('\0');
            texts.rows.push_back(row);
        }
        pElement = group.GetNextElement();
    } while (pElement != nullptr);
    m_nTextsReserve = strTexts.size();
    m_nRowsReserve = texts.rows.size();
}

void CVariableDlg::OnCloseupGroupCombo() {
    m_lcVariables.SendMessage(LVM_DELETEALLITEMS);
    m_bRowsBuilt = false;
    RefreshList();
    SetTimer(REFRESH_TIMER_ID, kRefreshPeriodMs, nullptr);
}

void CVariableDlg::OnSelchangeGroupCombo() {
    m_lcVariables.SendMessage(LVM_DELETEALLITEMS);
    m_bRowsBuilt = false;
    RefreshList();
}

void CVariableDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == REFRESH_TIMER_ID) RefreshList();
    CDialog::OnTimer(nIDEvent);
}

void CVariableDlg::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    // The first WM_SIZE comes while the window is being made, before the list is bound.
    if (m_lcVariables.GetSafeHwnd() == nullptr) return;
    m_lcVariables.SetWindowPos(nullptr, 0, kListTop, cx, cy - kListTop, SWP_NOZORDER | SWP_SHOWWINDOW);
}

void CVariableDlg::OnDestroy() {
    // The buttons' objects go with the window: a refresh running further down the stack (the
    // host destroyed the control's window from inside it) must not ask them any more.
    m_pRadioAscii = nullptr;
    m_pRadioDec = nullptr;
    m_pRadioHex = nullptr;
    m_pRadioBin = nullptr;
    CDialog::OnDestroy();
}

void CVariableDlg::OnRclickVariableList(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const int nItem = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR)->iItem;
    if (nItem < 0 || nItem >= static_cast<int>(m_lcVariables.SendMessage(LVM_GETITEMCOUNT))) return;
    const CString strName = m_lcVariables.GetItemText(nItem, 0);

    CControlConfigDlg config(nullptr);
    config.m_pCommonTools = m_pCommonTools;
    config.SetVarName(strName);
    // The control may go while the dialog runs its own loop (a host message destroys it); the
    // viewer then no longer exists, and neither does the receiver of the description.
    const std::shared_ptr<bool> pAlive = m_pAlive;
    const INT_PTR nResult = config.DoModal();
    if (!*pAlive) return;
    if (nResult != IDOK) return;

    m_strDescription = config.m_strDescription;
    if (m_pParent != nullptr && m_pParent->GetSafeHwnd() != nullptr)
        ::SendMessageA(m_pParent->GetSafeHwnd(), UM_ADDNEWDESCRIPTION,
                       reinterpret_cast<WPARAM>(static_cast<LPCSTR>(m_strDescription)),
                       reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strName)));
}
