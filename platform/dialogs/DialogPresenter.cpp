/*
 * Keeps the process-wide choice of presenter and supplies a built-in one while none is set. The
 * built-in presenter only installs an idle handler when a modal dialog opens; the closing itself
 * happens later, from inside that dialog's running loop.
 */
#include "platform/dialogs/DialogPresenter.h"

#include <atomic>
#include <cstdio>

#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "platform/loop/MessageLoop.h"

namespace zplat {

UINT DialogSession::TemplateId() const {
    return m_dialog.State().Template().nId;
}

CString DialogSession::Caption() const {
    CString strCaption;
    m_dialog.GetWindowText(strCaption);
    return strCaption;
}

DialogPresenter::~DialogPresenter() = default;

namespace {

class ClosingDialogPresenter final : public DialogPresenter {
public:
    void DialogOpened(DialogSession& session) override {
        if (!session.IsModal()) return;
        // The dialog object outlives its modal loop; the session may end with the window.
        CDialog& dialog = session.Dialog();
        session.Loop()->SetIdleHandler([&dialog] {
            // The caption is read before Dismiss, which may take the window and its text away.
            CString strCaption;
            dialog.GetWindowText(strCaption);
            std::fprintf(stderr, "dialog (closed without a presenter): %s\n", strCaption.GetString());
            DialogDriver(dialog).Dismiss();
        });
    }
    void DialogClosed(DialogSession&) override {}
};

ClosingDialogPresenter& BuiltInDialogPresenter() {
    // Never deleted, so it can still be used while static objects are destroyed at exit.
    static ClosingDialogPresenter* pPresenter = new ClosingDialogPresenter;  // lives for the whole process
    return *pPresenter;
}

std::atomic<DialogPresenter*> g_pDialogPresenter{nullptr};

}  // namespace

// Only the pointer is stored: the caller keeps ownership, and must set another presenter or null
// before destroying this one.
void SetDialogPresenter(DialogPresenter* pPresenter) {
    g_pDialogPresenter.store(pPresenter);
}

DialogPresenter& CurrentDialogPresenter() {
    DialogPresenter* pPresenter = g_pDialogPresenter.load();
    return pPresenter != nullptr ? *pPresenter : BuiltInDialogPresenter();
}

}  // namespace zplat
