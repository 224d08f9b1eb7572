#include "platform/dialogs/ButtonControl.h"

#include "platform/dialogs/ControlMessages.h"
#include "platform/dialogs/ControlNotifications.h"
#include "platform/dialogs/DialogState.h"

namespace zplat {

void ButtonControl::Check() {
    for (ButtonControl* pOther : Dialog().RadioGroupOf(*this))
        if (pOther != this) pOther->SetChecked(false);
    SetChecked(true);
}

void ButtonControl::SetChecked(bool bChecked) {
    if (m_bChecked == bChecked) return;
    m_bChecked = bChecked;
    Revise();
}

void ButtonControl::UserClick() {
    if (Kind() == DialogItemKind::GroupBox) return;
    // The state changes before the notification, so a BN_CLICKED handler already sees the new
    // choice.
    if (IsRadio()) Check();
    NotifyParent(BN_CLICKED);
}

LRESULT ButtonControl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case BM_GETCHECK:
            return IsRadio() && m_bChecked ? static_cast<LRESULT>(BST_CHECKED)
                                           : static_cast<LRESULT>(BST_UNCHECKED);
        case BM_SETCHECK:
            if (!IsRadio()) return 0;
            if (wParam == BST_CHECKED)
                Check();
            else
                SetChecked(false);
            return 0;
        default:
            return ControlWindow::DefWindowProc(message, wParam, lParam);
    }
}

}  // namespace zplat
