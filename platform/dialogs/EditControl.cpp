/*
 * Keeps the field's content as the window text and tells the parent of changes and focus moves.
 * The user's changes all pass through UserSetText, which notifies for both kinds of field, while a
 * WM_SETTEXT from the program arrives in DefWindowProc and notifies only for a one-line field.
 */
#include "platform/dialogs/EditControl.h"

#include "platform/dialogs/ControlNotifications.h"

namespace zplat {

std::string EditControl::Text() const {
    CString strText;
    GetWindowText(strText);
    return std::string(strText.View());
}

void EditControl::UserSetText(const std::string& strText) {
    Revise();
    // Calls the base class directly, past this class's own WM_SETTEXT case, which would notify a
    // second time in a one-line field.
    CWnd::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strText.c_str()));
    NotifyParent(EN_UPDATE);
    NotifyParent(EN_CHANGE);
}

void EditControl::UserTypeCharacter(char ch, bool bReplacesText) {
    // With "ab" in the field, typing 'c' gives "c" when it replaces and "abc" when it does not.
    UserSetText((bReplacesText ? std::string() : Text()) + ch);
}

void EditControl::UserClear() {
    if (!Text().empty()) UserSetText(std::string());
}

void EditControl::UserEdit(const std::string& strText) {
    if (Text() != strText) UserSetText(strText);
}

void EditControl::UserBreakLine() {
    UserSetText(Text() + "\r\n");
}

LRESULT EditControl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT: {
            const LRESULT result = ControlWindow::DefWindowProc(message, wParam, lParam);
            if (!IsMultiLine()) {
                NotifyParent(EN_UPDATE);
                NotifyParent(EN_CHANGE);
            }
            return result;
        }
        case WM_SETFOCUS:
            NotifyParent(EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            NotifyParent(EN_KILLFOCUS);
            return 0;
        default:
            return ControlWindow::DefWindowProc(message, wParam, lParam);
    }
}

}  // namespace zplat
