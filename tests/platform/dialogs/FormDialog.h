// FormDialog: the test dialogs. A form with one control of every kind (template kFormTemplate), a
// form without buttons (kBareTemplate), and CFormDialog, which binds and exchanges the form's
// fields and writes down every notification its message map receives, in order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/CComboBox.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/CListCtrl.h"
#include "platform/dialogs/DialogTemplate.h"

namespace zplat::test {

inline constexpr UINT kFormTemplate = 9001;
inline constexpr UINT kBareTemplate = 9002;    // an edit and a list, no buttons, resizable
inline constexpr UINT kHiddenTemplate = 9003;  // the form without WS_VISIBLE
inline constexpr UINT kSmallTemplate = 9004;   // for the renderer's snapshots

inline constexpr int kCombo = 100;        // drop-down, unsorted
inline constexpr int kSortedCombo = 105;  // drop-down, CBS_SORT
inline constexpr int kNumber = 101;       // long
inline constexpr int kCount = 102;        // UINT
inline constexpr int kName = 103;         // CString
inline constexpr int kNotes = 104;        // multi-line with ES_WANTRETURN, CString
inline constexpr int kMemo = 106;         // multi-line without ES_WANTRETURN
inline constexpr int kApply = 107;        // a push button that is not the default
inline constexpr int kRadioA1 = 110;      // group A: 110-112, the first with WS_GROUP
inline constexpr int kRadioA2 = 111;
inline constexpr int kRadioA3 = 112;
inline constexpr int kRadioB1 = 120;  // group B: 120-121, the first with WS_GROUP
inline constexpr int kRadioB2 = 121;
inline constexpr int kRadioC1 = 122;  // after a text, without WS_GROUP: a group of its own
inline constexpr int kList = 130;
inline constexpr int kAbsent = 999;  // exchanged, but in no template

// Registers the test templates (once per process).
void RegisterTestTemplates();

class CFormDialog : public CDialog {
public:
    explicit CFormDialog(UINT nIDTemplate = kFormTemplate, CWnd* pParentWnd = nullptr)
        : CDialog(nIDTemplate, pParentWnd) {}
    ~CFormDialog() override { DestroyWindow(); }

    CComboBox m_cbFirst;
    CListCtrl m_lcRows;
    long m_lNumber = 0;
    UINT m_uCount = 25;
    CString m_strName = "start";
    CString m_strNotes;
    long m_lAbsent = 7;

    // Everything the message map received, as "CBN_SELCHANGE 100", "OnOK", "WM_SIZE 300x200".
    std::vector<std::string> notes;
    // What the members were when OnInitDialog ran, after the default initialisation.
    bool bBoundAtInit = false;
    bool bSizedBeforeInit = false;
    // As a field's handler that reads the fields: EN_KILLFOCUS of kNumber runs UpdateData(TRUE).
    bool bReadOnNumberKillFocus = false;
    // What GetFocus gave inside the last EN_KILLFOCUS of kNumber.
    HWND hwndFocusAtNumberKillFocus = nullptr;
    // Runs inside the handler of kApply's click.
    std::function<void()> onApply;
    // Runs in place of the default Cancel handling when set.
    std::function<void()> onCancel;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    void OnTimer(UINT_PTR nIDEvent);
    void OnSize(UINT nType, int cx, int cy);
    void OnComboSelChange() { notes.push_back("CBN_SELCHANGE 100"); }
    void OnComboEditChange() { notes.push_back("CBN_EDITCHANGE 100"); }
    void OnComboEditUpdate() { notes.push_back("CBN_EDITUPDATE 100"); }
    void OnComboDropDown() { notes.push_back("CBN_DROPDOWN 100"); }
    void OnComboCloseUp() { notes.push_back("CBN_CLOSEUP 100"); }
    void OnComboSetFocus() { notes.push_back("CBN_SETFOCUS 100"); }
    void OnComboKillFocus() { notes.push_back("CBN_KILLFOCUS 100"); }
    void OnNumberSetFocus() { notes.push_back("EN_SETFOCUS 101"); }
    void OnNumberKillFocus();
    void OnNumberUpdate() { notes.push_back("EN_UPDATE 101"); }
    void OnNumberChange() { notes.push_back("EN_CHANGE 101"); }
    void OnCountSetFocus() { notes.push_back("EN_SETFOCUS 102"); }
    void OnCountKillFocus() { notes.push_back("EN_KILLFOCUS 102"); }
    void OnNotesChange() { notes.push_back("EN_CHANGE 104"); }
    void OnNotesKillFocus() { notes.push_back("EN_KILLFOCUS 104"); }
    void OnApply();
    void OnRadioA1() { notes.push_back("BN_CLICKED 110"); }
    void OnRadioA2() { notes.push_back("BN_CLICKED 111"); }
    void OnListRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListSetFocus(NMHDR*, LRESULT*) { notes.push_back("NM_SETFOCUS 130"); }
    void OnListKillFocus(NMHDR*, LRESULT*) { notes.push_back("NM_KILLFOCUS 130"); }

    DECLARE_MESSAGE_MAP()
};

}  // namespace zplat::test
