// The dialog presenter: whoever shows dialogs to the user (a terminal, a display, a test script).
// It is told when a dialog opens and when it closes, and acts for the user through a DialogDriver
// (DialogDriver.h). A modal dialog runs its nested loop on the opener's thread while the presenter
// works, typically from the loop's idle time; timers and other windows go on meanwhile.
// Message boxes have their own presenter (Presenter.h).
#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CDialog;

namespace zplat {

class ModalLoop;

// One open dialog, from its opening until its window goes.
class DialogSession {
public:
    DialogSession(CDialog& dialog, ModalLoop* pLoop) : m_dialog(dialog), m_pLoop(pLoop) {}

    CDialog& Dialog() const { return m_dialog; }
    bool IsModal() const { return m_pLoop != nullptr; }
    // The modal dialog's loop (set an idle handler on it to act while it runs); null when modeless.
    ModalLoop* Loop() const { return m_pLoop; }
    UINT TemplateId() const;
    CString Caption() const;  // the window's text now

private:
    CDialog& m_dialog;
    ModalLoop* m_pLoop;
};

class DialogPresenter {
public:
    virtual ~DialogPresenter();
    // The dialog's window and controls exist, OnInitDialog has run, and it shows when its template
    // (or DoModal) says so. A modal dialog's loop starts right after this returns.
    virtual void DialogOpened(DialogSession& session) = 0;
    // Its window is being destroyed (DestroyWindow, the end of DoModal, the object going); the
    // controls still exist. Nothing may act on it any more.
    virtual void DialogClosed(DialogSession& session) = 0;
};

// The presenter dialogs go to; null restores the built-in one, which leaves a modeless dialog as
// it is and closes a modal one as Escape would, once its loop first runs out of work, writing the
// caption to standard error.
void SetDialogPresenter(DialogPresenter* pPresenter);
DialogPresenter& CurrentDialogPresenter();

}  // namespace zplat
