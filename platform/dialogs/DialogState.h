// DialogState: what a CDialog keeps while its window is open: the template it was built from, its
// controls, where the focus is, and how a modal run ends. The dialog itself, the driver, the
// presenters and the renderers work on it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/dialogs/ControlWindow.h"
#include "platform/dialogs/DialogPresenter.h"
#include "platform/dialogs/DialogTemplate.h"

class CDialog;

namespace zplat {

class ButtonControl;
class ModalLoop;

class DialogState {
public:
    explicit DialogState(CDialog& dialog) : m_dialog(dialog) {}
    DialogState(const DialogState&) = delete;
    DialogState& operator=(const DialogState&) = delete;

    CDialog& Dialog() const { return m_dialog; }
    const DialogTemplate& Template() const { return m_template; }
    bool IsOpen() const;

    // The controls, in creation order. Each lives until the dialog's window and its own are gone.
    const std::vector<std::unique_ptr<ControlWindow>>& Controls() const { return m_controls; }
    ControlWindow* FindControl(int nId) const;  // the first with that id
    ControlWindow* ControlOf(HWND hwnd) const;

    // The control with the focus; null when none of the live controls has it.
    ControlWindow* FocusedControl() const;
    // Moves the focus, as the system does: the control losing it gets WM_KILLFOCUS, then the one
    // getting it WM_SETFOCUS (unless a handler of the first moved it on meanwhile). A control
    // that takes no focus, or the one that has it, changes nothing.
    void MoveFocus(ControlWindow* pControl);
    // The focus goes without notifications (the dialog ends).
    void DropFocus();
    // The first control with WS_TABSTOP that takes the focus, or null.
    ControlWindow* FirstTabStop() const;

    // The command Enter gives: the focused push button's id, else the default push button's, else IDOK.
    int DefaultCommand() const;
    // The radio button's group: the run of automatic radio buttons around it in creation order,
    // which any other control, or a radio button with WS_GROUP, ends (the latter starts the next).
    std::vector<ButtonControl*> RadioGroupOf(const ButtonControl& button) const;

    // Opening and closing, for CDialog: Open before the window is made, AddControls right after,
    // Close once the window's children are gone (the controls go with it).
    void Open(const DialogTemplate& dialogTemplate, ModalLoop* pLoop);
    bool AddControls(CWnd& window);
    void Close();
    DialogSession* Session() { return m_session ? &*m_session : nullptr; }
    ModalLoop* Loop() const { return m_pLoop; }

    bool bPresented = false;  // the presenter was told of the opening and not yet of the closing
    // Ending: EndDialog records the result; a modal loop returns it.
    bool bEnded = false;
    int nResult = 0;
    // While UpdateData runs, the controls' notifications (WM_COMMAND with a non-zero code, every
    // WM_NOTIFY) do not reach the dialog's handlers; a click's BN_CLICKED (code 0) does.
    int nLockout = 0;

private:
    void SetFocusWindow(HWND hwnd);

    CDialog& m_dialog;
    DialogTemplate m_template;
    std::vector<std::unique_ptr<ControlWindow>> m_controls;
    HWND m_hwndFocus = nullptr;
    ModalLoop* m_pLoop = nullptr;
    std::optional<DialogSession> m_session;
};

}  // namespace zplat
