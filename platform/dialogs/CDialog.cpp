/*
 * Takes a dialog from its template to a window, through its messages and to its end. Create and
 * DoModal share CreateDialogWindow; DoModal adds a loop that lives in its own stack frame.
 * DialogState carries the flags by which EndDialog, UpdateData and WindowProc know what the others
 * have done. It is opened before the window is made and closed at WM_NCDESTROY, or at once when no
 * window came about.
 */
#include "platform/dialogs/CDialog.h"

#include "platform/dialogs/DialogPresenter.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/DialogTemplateRegistry.h"
#include "platform/dialogs/DialogUnits.h"
#include "platform/loop/MessageLoop.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDialog, CWnd)

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate),
      m_pParentWnd(pParentWnd),
      m_pState(std::make_unique<zplat::DialogState>(*this)) {}

CDialog::~CDialog() {
    // WindowProc uses m_pState while the window goes, so the window must be destroyed here, before
    // the members are.
    if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    if (m_hWnd != nullptr) return FALSE;
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    return CreateDialogWindow(pParentWnd, nullptr);
}

BOOL CDialog::CreateDialogWindow(CWnd* pParentWnd, zplat::ModalLoop* pLoop) {
    zplat::DialogTemplate dialogTemplate;
    if (!zplat::FindDialogTemplate(m_nIDTemplate, dialogTemplate)) return FALSE;
    zplat::DialogState& state = *m_pState;
    state.Open(dialogTemplate, pLoop);
    // Made hidden; it shows once its controls are set up, as the system shows a dialog.
    const RECT rect =
        zplat::DialogUnitsToPixels(dialogTemplate.x, dialogTemplate.y, dialogTemplate.cx, dialogTemplate.cy);
    if (!CreateEx(dialogTemplate.dwExStyle, dialogTemplate.strCaption.c_str(),
                  dialogTemplate.dwStyle & ~WS_VISIBLE, rect, pParentWnd, 0)) {
        state.Close();
        return FALSE;
    }
    if (!state.AddControls(*this)) {
        // Destroying the window brings WM_NCDESTROY, where WindowProc closes the state, so there
        // is no Close here as there is above.
        DestroyWindow();
        return FALSE;
    }
    zplat::ControlWindow* pFirst = state.FirstTabStop();
    // The message map leads this to OnInitDialog, whose result comes back as bSetFocus.
    const LRESULT bSetFocus =
        SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(pFirst != nullptr ? pFirst->m_hWnd : nullptr), 0);
    if (m_hWnd == nullptr) return FALSE;
    // OnInitDialog may have called EndDialog; the window then exists but gets no focus and stays
    // hidden.
    if (!state.bEnded) {
        if (bSetFocus) state.MoveFocus(pFirst);
        if (pLoop != nullptr || (dialogTemplate.dwStyle & WS_VISIBLE)) ShowWindow(SW_SHOW);
    }
    // Moving the focus and showing the window can run handlers that destroy it, so the handle is
    // tested again.
    if (m_hWnd == nullptr) return FALSE;
    // Set before the presenter is told, so that a window destroyed during DialogOpened still gets
    // its DialogClosed from WM_DESTROY.
    state.bPresented = true;
    zplat::CurrentDialogPresenter().DialogOpened(*state.Session());
    return m_hWnd != nullptr ? TRUE : FALSE;
}

INT_PTR CDialog::DoModal() {
    if (m_hWnd != nullptr) return -1;
    zplat::ModalLoop loop;
    try {
        if (!CreateDialogWindow(m_pParentWnd, &loop)) return -1;
        const int nResult = loop.Run();
        // EndDialog only hides the window, so it normally still exists when the loop returns. The
        // result was copied out of the loop first.
        if (m_hWnd != nullptr) DestroyWindow();
        return nResult;
    } catch (...) {
        // Memory ran out while the dialog was being made, or a handler of its loop threw: the
        // window refers to the loop, so it goes while the loop is still there.
        if (m_hWnd != nullptr) DestroyWindow();
        throw;
    }
}

void CDialog::EndDialog(int nResult) {
    if (m_hWnd == nullptr) return;
    zplat::DialogState& state = *m_pState;
    // Marks the end as intended: without it, the WM_DESTROY that follows would end the loop again
    // with -1.
    state.bEnded = true;
    state.nResult = nResult;
    state.DropFocus();
    ShowWindow(SW_HIDE);
    if (zplat::ModalLoop* pLoop = state.Loop()) pLoop->End(nResult);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    if (m_hWnd == nullptr) return FALSE;
    CDataExchange exchange(this, bSaveAndValidate);
    // A counter rather than a flag, so that an UpdateData inside another does not lift the outer
    // lockout. The destructor counts down on every way out, exceptions included.
    struct Lockout {
        zplat::DialogState& state;
        explicit Lockout(zplat::DialogState& s) : state(s) { ++state.nLockout; }
        ~Lockout() { --state.nLockout; }
        Lockout(const Lockout&) = delete;
        Lockout& operator=(const Lockout&) = delete;
    } lockout(*m_pState);
    try {
        DoDataExchange(&exchange);
    } catch (const zplat::DataExchangeFailure&) {
        // Only a failed exchange becomes FALSE; other exceptions pass to the caller. Nothing here
        // restores members that were already read.
        return FALSE;
    }
    return TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (pWndCtrl != nullptr) m_pState->MoveFocus(m_pState->ControlOf(pWndCtrl->m_hWnd));
}

void CDialog::MapDialogRect(LPRECT lpRect) const {
    if (lpRect == nullptr) return;
    *lpRect = {zplat::DialogUnitsToPixelsX(lpRect->left), zplat::DialogUnitsToPixelsY(lpRect->top),
               zplat::DialogUnitsToPixelsX(lpRect->right), zplat::DialogUnitsToPixelsY(lpRect->bottom)};
}

void CDialog::OnOK() {
    // A failed exchange leaves the dialog open with its controls as they are.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    return OnInitDialog();
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        const HWND hwndCancel = ::GetDlgItem(m_hWnd, IDCANCEL);
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(hwndCancel));
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    zplat::DialogState& state = *m_pState;
    // BN_CLICKED is 0, so clicks pass even during a lockout. A wParam of 0x103E9 is control 1001
    // with code 1 and counts as a notification if lParam names a window.
    const bool bNotification =
        (message == WM_COMMAND && HIWORD(static_cast<DWORD>(wParam)) != 0 && lParam != 0) ||
        message == WM_NOTIFY;
    if (bNotification && state.nLockout > 0) return 0;
    if (message == WM_DESTROY) {
        if (state.bPresented) {
            // Cleared first, so the presenter hears of the closing once, and only for a dialog it
            // was told had opened.
            state.bPresented = false;
            zplat::CurrentDialogPresenter().DialogClosed(*state.Session());
        }
        // A modal loop whose window goes without EndDialog ends with -1.
        if (zplat::ModalLoop* pLoop = state.Loop(); pLoop != nullptr && !state.bEnded) {
            state.bEnded = true;
            state.nResult = -1;
            pLoop->End(-1);
        }
    } else if (message == WM_NCDESTROY) {
        // The controls' windows are gone by now; the handler may delete this object.
        state.Close();
    }
    // Comes last because the object may be deleted during WM_NCDESTROY; no member may be touched
    // after it.
    return CWnd::WindowProc(message, wParam, lParam);
}
