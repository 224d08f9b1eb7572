#include "platform/dialogs/ControlWindow.h"

namespace zplat {

void ControlWindow::NotifyParent(WORD wCode) {
    const HWND hwndSelf = m_hWnd;
    CWnd* pParent = GetParent();
    if (pParent == nullptr) return;
    ::SendMessageA(pParent->m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), wCode),
                   reinterpret_cast<LPARAM>(hwndSelf));
}

LRESULT ControlWindow::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT) Revise();
    return CWnd::DefWindowProc(message, wParam, lParam);
}

LRESULT ControlWindow::NotifyParent(NMHDR& header, UINT uCode) {
    CWnd* pParent = GetParent();
    if (pParent == nullptr) return 0;
    header.hwndFrom = m_hWnd;
    header.idFrom = static_cast<UINT>(GetDlgCtrlID());
    header.code = uCode;
    // SendMessageA returns only once the parent has handled it, so the header may live on the
    // caller's stack.
    return ::SendMessageA(pParent->m_hWnd, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

}  // namespace zplat
