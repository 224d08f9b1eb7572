/*
 * Supplies the dialog templates that the dialog tests create by id, and the behaviour of the test
 * dialog itself. RegisterTestTemplates must have run before a dialog is created from one of these
 * ids. From then on the message map passes messages to handlers that append a line to notes, so a
 * test can check what arrived and in which order. DoDataExchange ties the controls to the members,
 * and the hooks onApply and onCancel and the flag bReadOnNumberKillFocus let a test act from
 * inside a handler.
 */
#include "tests/platform/dialogs/FormDialog.h"

#include <mutex>

#include "platform/dialogs/ControlNotifications.h"
#include "platform/dialogs/DialogTemplateRegistry.h"
#include "platform/dialogs/Focus.h"
#include "platform/dialogs/MessageBoxStyles.h"

namespace zplat::test {
namespace {

// Shared by the one-line edits; the multi-line ones spell out their own styles.
constexpr DWORD kField = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// The order of the items matters: it is the tab order, and a radio group runs from an item with
// WS_GROUP to the next one that has it. A1 to A3 form one group and B1 starts another; neither the
// "Other" text nor C1 carries WS_GROUP, so no new group starts there. kNotes and kMemo are both
// multi-line, but only kNotes has ES_WANTRETURN, with which Enter makes a new line instead of
// pressing the default button.
DialogTemplate FormTemplate() {
    using K = DialogItemKind;
    return {
        .nId = kFormTemplate,
        .strCaption = "Form",
        .strFontName = "MS Sans Serif",
        .wPointSize = 8,
        .x = 0,
        .y = 0,
        .cx = 300,
        .cy = 200,
        .dwStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
        .dwExStyle = 0,
        .items =
            {
                {IDOK, K::DefPushButton, WS_TABSTOP, "OK", 10, 180, 50, 14},
                {IDCANCEL, K::PushButton, WS_TABSTOP, "Cancel", 70, 180, 50, 14},
                {kApply, K::PushButton, WS_TABSTOP, "Apply", 130, 180, 50, 14},
                {kCombo, K::ComboBox, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, "", 10, 10, 100, 60},
                {kSortedCombo, K::ComboBox, CBS_DROPDOWN | CBS_SORT | WS_TABSTOP, "", 120, 10, 100, 60},
                {kNumber, K::Edit, kField, "", 10, 30, 40, 14},
                {kCount, K::Edit, kField, "", 60, 30, 40, 14},
                {kName, K::Edit, kField, "", 110, 30, 60, 14},
                {kNotes, K::Edit,
                 ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_BORDER | WS_VSCROLL | WS_TABSTOP, "", 10,
                 50, 150, 40},
                {kMemo, K::Edit, ES_MULTILINE | WS_BORDER | WS_TABSTOP, "", 170, 50, 100, 40},
                {IDC_STATIC, K::GroupBox, 0, "Format", 10, 95, 280, 20},
                {kRadioA1, K::AutoRadioButton, WS_GROUP | WS_TABSTOP, "A1", 15, 101, 30, 10},
                {kRadioA2, K::AutoRadioButton, 0, "A2", 50, 101, 30, 10},
                {kRadioA3, K::AutoRadioButton, 0, "A3", 85, 101, 30, 10},
                {kRadioB1, K::AutoRadioButton, WS_GROUP | WS_TABSTOP, "B1", 120, 101, 30, 10},
                {kRadioB2, K::AutoRadioButton, 0, "B2", 155, 101, 30, 10},
                {IDC_STATIC, K::Static, 0, "Other", 190, 102, 25, 8},
                {kRadioC1, K::AutoRadioButton, 0, "C1", 220, 101, 30, 10},
                {kList, K::ListView, LVS_REPORT | WS_BORDER | WS_TABSTOP, "", 10, 120, 280, 55},
            },
    };
}

// A dialog without any push button or combo box: it offers neither OK nor Cancel to click, and
// only an edit and a list can take the focus. It is also the one template here with an extended
// style.
DialogTemplate BareTemplate() {
    using K = DialogItemKind;
    return {
        .nId = kBareTemplate,
        .strCaption = "Bare",
        .strFontName = "MS Sans Serif",
        .wPointSize = 8,
        .x = 0,
        .y = 0,
        .cx = 200,
        .cy = 100,
        .dwStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
        .dwExStyle = WS_EX_TOOLWINDOW,
        .items =
            {
                {kNumber, K::Edit, kField, "", 10, 10, 40, 14},
                {kList, K::ListView, LVS_REPORT | WS_BORDER | WS_TABSTOP, "", 10, 30, 180, 60},
            },
    };
}

// Reuses ids of the form template, so the same message map entries apply to its controls. Cancel
// stands before OK in the items and is therefore reached first by Tab, although OK is the default
// button. The frame is a fixed one, while the other templates have WS_THICKFRAME and can be
// resized.
DialogTemplate SmallTemplate() {
    using K = DialogItemKind;
    return {
        .nId = kSmallTemplate,
        .strCaption = "Small",
        .strFontName = "MS Sans Serif",
        .wPointSize = 8,
        .x = 0,
        .y = 0,
        .cx = 160,
        .cy = 100,
        .dwStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
        .dwExStyle = 0,
        .items =
            {
                {kCombo, K::ComboBox, CBS_DROPDOWN | WS_TABSTOP, "", 5, 5, 70, 40},
                {kNumber, K::Edit, kField, "", 85, 5, 30, 12},
                {IDC_STATIC, K::GroupBox, 0, "Mode", 5, 20, 75, 18},
                {kRadioA1, K::AutoRadioButton, WS_GROUP | WS_TABSTOP, "A1", 12, 26, 30, 10},
                {kRadioA2, K::AutoRadioButton, 0, "A2", 48, 26, 30, 10},
                {IDC_STATIC, K::Static, 0, "A text that wraps over two lines", 85, 22, 70, 16},
                {kList, K::ListView, LVS_REPORT | WS_BORDER | WS_TABSTOP, "", 5, 42, 150, 36},
                {IDCANCEL, K::PushButton, WS_TABSTOP, "Cancel", 50, 82, 45, 14},
                {IDOK, K::DefPushButton, WS_TABSTOP, "OK", 105, 82, 45, 14},
            },
    };
}

}  // namespace

void RegisterTestTemplates() {
    static std::once_flag once;
    // The DialogTest constructor calls this for each test, but the registration must happen once
    // in the process; later calls return without doing anything.
    std::call_once(once, [] {
        RegisterDialogTemplate(FormTemplate());
        // The hidden template is a copy that differs in its id and in the cleared WS_VISIBLE bit,
        // so a change to FormTemplate carries over to it.
        DialogTemplate hidden = FormTemplate();
        hidden.nId = kHiddenTemplate;
        hidden.dwStyle &= ~WS_VISIBLE;
        RegisterDialogTemplate(hidden);
        RegisterDialogTemplate(BareTemplate());
        RegisterDialogTemplate(SmallTemplate());
    });
}

// clang-format off
BEGIN_MESSAGE_MAP(CFormDialog, CDialog)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_CBN_SELCHANGE(kCombo, OnComboSelChange)
    ON_CBN_EDITCHANGE(kCombo, OnComboEditChange)
    ON_CONTROL(CBN_EDITUPDATE, kCombo, OnComboEditUpdate)
    ON_CBN_DROPDOWN(kCombo, OnComboDropDown)
    ON_CBN_CLOSEUP(kCombo, OnComboCloseUp)
    ON_CONTROL(CBN_SETFOCUS, kCombo, OnComboSetFocus)
    ON_CONTROL(CBN_KILLFOCUS, kCombo, OnComboKillFocus)
    ON_EN_SETFOCUS(kNumber, OnNumberSetFocus)
    ON_EN_KILLFOCUS(kNumber, OnNumberKillFocus)
    ON_CONTROL(EN_UPDATE, kNumber, OnNumberUpdate)
    ON_EN_CHANGE(kNumber, OnNumberChange)
    ON_EN_SETFOCUS(kCount, OnCountSetFocus)
    ON_EN_KILLFOCUS(kCount, OnCountKillFocus)
    ON_EN_CHANGE(kNotes, OnNotesChange)
    ON_EN_KILLFOCUS(kNotes, OnNotesKillFocus)
    ON_BN_CLICKED(kApply, OnApply)
    ON_BN_CLICKED(kRadioA1, OnRadioA1)
    ON_BN_CLICKED(kRadioA2, OnRadioA2)
    ON_NOTIFY(NM_RCLICK, kList, OnListRightClick)
    ON_NOTIFY(NM_SETFOCUS, kList, OnListSetFocus)
    ON_NOTIFY(NM_KILLFOCUS, kList, OnListKillFocus)
END_MESSAGE_MAP()
// clang-format on

BOOL CFormDialog::OnInitDialog() {
    // Has to come first, because it looks at the newest note, and the lines below add more. The
    // emptiness check guards back(), which must not be called on an empty vector; without notes
    // the result is false.
    bSizedBeforeInit = !notes.empty() && notes.back().starts_with("WM_SIZE");
    const BOOL bResult = CDialog::OnInitDialog();
    // Read after the base class has done its part, to record whether both DDX_Control members have
    // their windows by the time a derived OnInitDialog would use them.
    bBoundAtInit = m_cbFirst.m_hWnd != nullptr && m_lcRows.m_hWnd != nullptr;
    notes.push_back("OnInitDialog");
    return bResult;
}

// The order is part of what the tests check: a refused field ends the exchange, so the members
// above it are already set and those below keep their old values. With a bad count, m_lNumber is
// new while m_strName and m_strNotes are untouched. kAbsent comes before the other texts to show
// that a control that does not exist does not stop them.
void CFormDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kCombo, m_cbFirst);
    DDX_Control(pDX, kList, m_lcRows);
    DDX_Text(pDX, kAbsent, m_lAbsent);
    DDX_Text(pDX, kNumber, m_lNumber);
    DDX_Text(pDX, kCount, m_uCount);
    DDX_Text(pDX, kName, m_strName);
    DDX_Text(pDX, kNotes, m_strNotes);
}

void CFormDialog::OnOK() {
    // Noted before the base call, so an attempt that the exchange refuses is recorded too.
    notes.push_back("OnOK");
    CDialog::OnOK();
}

void CFormDialog::OnCancel() {
    notes.push_back("OnCancel");
    // A hook replaces the base call altogether, so the dialog stays open unless the hook itself
    // ends it.
    if (onCancel) {
        onCancel();
        return;
    }
    CDialog::OnCancel();
}

void CFormDialog::OnTimer(UINT_PTR nIDEvent) {
    notes.push_back("WM_TIMER " + std::to_string(nIDEvent));
}

void CFormDialog::OnSize(UINT nType, int cx, int cy) {
    // OnInitDialog looks for the prefix "WM_SIZE" in the last note, so the two must stay in step.
    // A client area of 300 by 200 gives "WM_SIZE 300x200".
    notes.push_back("WM_SIZE " + std::to_string(cx) + "x" + std::to_string(cy));
    CDialog::OnSize(nType, cx, cy);
}

void CFormDialog::OnNumberKillFocus() {
    notes.push_back("EN_KILLFOCUS 101");
    // Taken before the exchange below, because a refusal there moves the focus and the window that
    // had it at the time of the loss could no longer be seen.
    hwndFocusAtNumberKillFocus = ::GetFocus();
    if (bReadOnNumberKillFocus) UpdateData(TRUE);
}

void CFormDialog::OnApply() {
    // Noted before the hook runs, so whatever the hook causes comes after the click in the list.
    notes.push_back("BN_CLICKED 107");
    if (onApply) onApply();
}

void CFormDialog::OnListRightClick(NMHDR* pNMHDR, LRESULT* pResult) {
    // The header is the first member of NMITEMACTIVATE, which is what a list view sends with
    // NM_RCLICK, so the pointer can be cast back to the whole structure. A click beside the rows
    // has iItem -1 and is noted as "row -1".
    const auto* pActivate = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    notes.push_back("NM_RCLICK 130 row " + std::to_string(pActivate->iItem));
    *pResult = 0;
}

}  // namespace zplat::test
