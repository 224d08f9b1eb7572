/*
 * Plays a user's input on one open dialog: it checks that the target can be reached, moves the
 * focus through the dialog's DialogState, then calls a User method of the control or sends the
 * dialog a command. The focus move and the calls after it can run the dialog's handlers, which may
 * end the dialog or move the focus, so the state is asked again instead of remembered. Controls
 * are looked up by id through the usability checks, so an absent or hidden one stops an action
 * before it has any effect. The driver holds only a reference, so the dialog must outlive it.
 */
#include "platform/dialogs/DialogDriver.h"

#include "platform/dialogs/ButtonControl.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/ComboBoxControl.h"
#include "platform/dialogs/DialogPresenter.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/EditControl.h"
#include "platform/dialogs/ListViewControl.h"

namespace zplat {
namespace {

bool IsUsable(const CDialog& dialog) {
    return dialog.m_hWnd != nullptr && ::IsWindowVisible(dialog.m_hWnd);
}

// The visible control of that id in a usable dialog, or null.
ControlWindow* UsableControl(const CDialog& dialog, int nId) {
    // The dialog is checked first, so its state is searched only while it has a visible window.
    if (!IsUsable(dialog)) return nullptr;
    ControlWindow* pControl = dialog.State().FindControl(nId);
    // Only the first control with the id counts: if that one is hidden, a later visible one with
    // the same id is not tried.
    return pControl != nullptr && ::IsWindowVisible(pControl->m_hWnd) ? pControl : nullptr;
}

template <class Control>
Control* UsableControlOf(const CDialog& dialog, int nId) {
    // A cast of null gives null, so a missing control and one of another kind look the same to the
    // caller.
    return dynamic_cast<Control*>(UsableControl(dialog, nId));
}

// Whether the control still has the focus after the focus move: a handler of the loss may have
// ended the dialog or sent the focus elsewhere.
// A field the user types into: an edit, or a combo box's edit field. pControl is null when nId
// names no usable control of either kind.
struct TextField {
    ControlWindow* pControl = nullptr;
    EditControl* pEdit = nullptr;
    ComboBoxControl* pCombo = nullptr;
};

TextField TextFieldOf(const CDialog& dialog, int nId) {
    ControlWindow* pControl = UsableControl(dialog, nId);
    TextField field{nullptr, dynamic_cast<EditControl*>(pControl), dynamic_cast<ComboBoxControl*>(pControl)};
    // Set only when one of the casts succeeded. Callers can therefore test pControl alone, and
    // once it is set a null pEdit means that pCombo is valid.
    if (field.pEdit != nullptr || field.pCombo != nullptr) field.pControl = pControl;
    return field;
}

bool Focused(const CDialog& dialog, const ControlWindow& control) {
    // Compares the object, not the id, since several controls may share an id.
    return IsUsable(dialog) && dialog.State().FocusedControl() == &control;
}

// The send returns only after the dialog has handled the command, so callers must expect the
// dialog to have ended by then. The id need not belong to a button: IDCANCEL works without a
// Cancel button, and lParam is then null.
void SendCommand(CDialog& dialog, int nId) {
    const HWND hwndButton = ::GetDlgItem(dialog.m_hWnd, nId);
    ::SendMessageA(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nId), BN_CLICKED),
                   reinterpret_cast<LPARAM>(hwndButton));
}

}  // namespace

// Only the dialog is taken from the session, so the session itself need not outlive the driver.
DialogDriver::DialogDriver(DialogSession& session) : m_dialog(session.Dialog()) {}

bool DialogDriver::Click(int nId) {
    ControlWindow* pControl = UsableControl(m_dialog, nId);
    if (pControl == nullptr || !pControl->TakesFocus()) return false;
    m_dialog.State().MoveFocus(pControl);
    auto* pButton = dynamic_cast<ButtonControl*>(pControl);
    // For a control that is no button, the focus move was the whole click. A button is pressed
    // only if the handlers run by that move left it the focus.
    if (pButton != nullptr && Focused(m_dialog, *pButton)) pButton->UserClick();
    return true;
}

bool DialogDriver::Focus(int nId) {
    ControlWindow* pControl = UsableControl(m_dialog, nId);
    if (pControl == nullptr || !pControl->TakesFocus()) return false;
    m_dialog.State().MoveFocus(pControl);
    // True means that the move was made, not that the focus is still there after the handlers.
    return true;
}

bool DialogDriver::Type(int nId, std::string_view text) {
    const TextField field = TextFieldOf(m_dialog, nId);
    EditControl* pEdit = field.pEdit;
    ComboBoxControl* pCombo = field.pCombo;
    if (field.pControl == nullptr) return false;
    m_dialog.State().MoveFocus(field.pControl);
    if (!Focused(m_dialog, *field.pControl)) return true;
    if (text.empty()) {
        if (pEdit != nullptr)
            pEdit->UserClear();
        else
            pCombo->UserClear();
        return true;
    }
    // Typing "ab" over "xyz" gives "a", then "ab": only the first character replaces. An Enter
    // also uses up bFirst, so characters after a leading "\n" are added to the old text.
    bool bFirst = true;
    for (char ch : text) {
        if (!Focused(m_dialog, *field.pControl)) break;
        if (ch == '\n') {
            // PressEnter acts on the focused control, which the check just above has shown to be
            // this field.
            PressEnter();
        } else if (pEdit != nullptr) {
            pEdit->UserTypeCharacter(ch, bFirst);
        } else {
            pCombo->UserTypeCharacter(ch, bFirst);
        }
        bFirst = false;
    }
    return true;
}

bool DialogDriver::Edit(int nId, std::string_view text) {
    const TextField field = TextFieldOf(m_dialog, nId);
    if (field.pControl == nullptr) return false;
    m_dialog.State().MoveFocus(field.pControl);
    // Still true, as in Type: the focus move has taken place even though the edit has not.
    if (!Focused(m_dialog, *field.pControl)) return true;
    if (field.pEdit != nullptr)
        field.pEdit->UserEdit(std::string(text));
    else
        field.pCombo->UserEdit(std::string(text));
    return true;
}

bool DialogDriver::SelectEntry(int nComboId, int nIndex) {
    auto* pCombo = UsableControlOf<ComboBoxControl>(m_dialog, nComboId);
    // The index is checked before the focus moves, so a bad one causes no notifications. With
    // three entries, 0 to 2 are accepted.
    if (pCombo == nullptr || nIndex < 0 || nIndex >= static_cast<int>(pCombo->Entries().size())) return false;
    m_dialog.State().MoveFocus(pCombo);
    return Focused(m_dialog, *pCombo) && pCombo->UserSelect(nIndex);
}

bool DialogDriver::OpenDropDown(int nComboId) {
    auto* pCombo = UsableControlOf<ComboBoxControl>(m_dialog, nComboId);
    if (pCombo == nullptr || pCombo->IsDroppedDown()) return false;
    m_dialog.State().MoveFocus(pCombo);
    return Focused(m_dialog, *pCombo) && pCombo->UserOpen();
}

bool DialogDriver::CloseDropDown(int nComboId, std::optional<int> nChoice) {
    auto* pCombo = UsableControlOf<ComboBoxControl>(m_dialog, nComboId);
    // Leaves the focus alone and passes nChoice on unchecked; the answer is whatever UserClose
    // gives.
    return pCombo != nullptr && pCombo->UserClose(nChoice);
}

bool DialogDriver::RightClickRow(int nListId, int nRow) {
    auto* pList = UsableControlOf<ListViewControl>(m_dialog, nListId);
    if (pList == nullptr) return false;
    m_dialog.State().MoveFocus(pList);
    // Asks only for a usable dialog and an existing list window, so a handler that merely moves
    // the focus elsewhere does not stop the click.
    if (!IsUsable(m_dialog) || !::IsWindow(pList->m_hWnd)) return true;
    pList->UserRightClick(nRow);
    return true;
}

bool DialogDriver::PressEnter() {
    if (!IsUsable(m_dialog)) return false;
    // May be null when no control has the focus; both casts below then fail and the key becomes
    // the dialog's command.
    ControlWindow* pFocused = m_dialog.State().FocusedControl();
    if (auto* pCombo = dynamic_cast<ComboBoxControl*>(pFocused); pCombo != nullptr && pCombo->IsDroppedDown())
        return pCombo->UserClose(std::nullopt);
    if (auto* pEdit = dynamic_cast<EditControl*>(pFocused); pEdit != nullptr && pEdit->WantsReturn()) {
        pEdit->UserBreakLine();
        return true;
    }
    SendCommand(m_dialog, m_dialog.State().DefaultCommand());
    return true;
}

bool DialogDriver::PressEscape() {
    if (!IsUsable(m_dialog)) return false;
    ControlWindow* pFocused = m_dialog.State().FocusedControl();
    if (auto* pCombo = dynamic_cast<ComboBoxControl*>(pFocused); pCombo != nullptr && pCombo->IsDroppedDown())
        return pCombo->UserClose(std::nullopt);
    SendCommand(m_dialog, IDCANCEL);
    return true;
}

void DialogDriver::Dismiss() {
    // A first Escape may only close an open drop-down; the second one is the dialog's Cancel.
    for (int nPress = 0; nPress < 2 && ::IsWindow(m_dialog.m_hWnd) && !m_dialog.State().bEnded; ++nPress)
        if (!PressEscape()) break;
    // Reached with the dialog still open when its Cancel handling refused twice, or when it is
    // hidden: PressEscape then gives false and the loop stops at once.
    if (::IsWindow(m_dialog.m_hWnd) && !m_dialog.State().bEnded) m_dialog.EndDialog(IDCANCEL);
}

bool DialogDriver::ClickCloseBox() {
    if (!IsUsable(m_dialog) || !(m_dialog.GetStyle() & WS_SYSMENU)) return false;
    m_dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}

bool DialogDriver::Resize(int cx, int cy) {
    if (!IsUsable(m_dialog) || !(m_dialog.GetStyle() & WS_THICKFRAME) || cx < 0 || cy < 0) return false;
    // The flags make the call ignore the null window and the two zeros, so position and stacking
    // order stay as they are.
    return m_dialog.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER) != FALSE;
}

}  // namespace zplat
