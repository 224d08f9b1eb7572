// CDialog: a dialog window built from the template registered under its id (DialogTemplate.h),
// with a child window for every control, run modeless (Create) or modal (DoModal), and dialog
// data exchange between the controls and the members that DoDataExchange names.
#pragma once

#include <memory>

#include "platform/core/WinTypes.h"
#include "platform/dialogs/ControlMessages.h"
#include "platform/dialogs/ControlNotifications.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/MessageBoxStyles.h"
#include "platform/loop/CWnd.h"

namespace zplat {
class DialogState;
class ModalLoop;
}  // namespace zplat

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    // Keeps the template id and the parent; makes no window.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Destroys the window if it still exists, while the object is still a CDialog.
    ~CDialog() override;

    // Modeless: makes the window (WM_CREATE, WM_SIZE), then every control, then sends
    // WM_INITDIALOG (OnInitDialog), shows the window when the template is WS_VISIBLE, and tells
    // the dialog presenter. FALSE, and no window, when no template has the id, the parent has no
    // window, the object has one already, or OnInitDialog destroyed it.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Modal: makes the window as Create does, with the constructor's parent, shows it and runs a
    // nested loop on the calling thread and clock until EndDialog; then destroys the window and
    // returns EndDialog's result. -1 when the window could not be made, was destroyed before
    // EndDialog, or a quit ended the loop (PostQuitMessage; the quit goes on down the stack).
    virtual INT_PTR DoModal();
    // Hides the window; a modal dialog's loop then ends with nResult. A modeless dialog stays,
    // hidden, until DestroyWindow. The focus goes without notifications.
    void EndDialog(int nResult);

    // The default: UpdateData(FALSE), which binds the DDX_Control members, and TRUE, which gives
    // the focus to the first control with WS_TABSTOP. Return FALSE after moving the focus oneself.
    virtual BOOL OnInitDialog();
    // Runs DoDataExchange: TRUE reads the controls into the members, FALSE shows the members in the
    // controls. FALSE when an exchange failed (DataExchange.h). While it runs, the controls'
    // notifications (WM_COMMAND with a non-zero code, WM_NOTIFY) do not reach the handlers.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Moves the focus to the control, with the notifications of a user's move.
    void GotoDlgCtrl(CWnd* pWndCtrl);
    // Dialog units to pixels, each edge on its own (DialogUnits.h).
    void MapDialogRect(LPRECT lpRect) const;
    UINT GetTemplateID() const { return m_nIDTemplate; }

    // For the platform's driver, presenters and renderers.
    zplat::DialogState& State() const { return *m_pState; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // IDOK (the OK button, Enter): UpdateData(TRUE) and, when it succeeds, EndDialog(IDOK).
    virtual void OnOK();
    // IDCANCEL (the Cancel button, Escape, the close box): EndDialog(IDCANCEL).
    virtual void OnCancel();
    // Names the exchanges with DDX_... calls; the default has none.
    virtual void DoDataExchange(CDataExchange* pDX);
    // WM_CLOSE becomes IDCANCEL instead of destroying the window.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateDialogWindow(CWnd* pParentWnd, zplat::ModalLoop* pLoop);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    std::unique_ptr<zplat::DialogState> m_pState;
};
