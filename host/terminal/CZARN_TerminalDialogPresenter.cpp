/*
 * Registers itself as the current dialog presenter and records open dialogs from the platform's
 * open and close calls. Modal dialogs form a stack whose last entry is the innermost, each with
 * the loop depth at its opening, so the front end can tell whether a box or a dialog is on top.
 */
#include "host/terminal/CZARN_TerminalDialogPresenter.h"

#include <algorithm>

#include "platform/dialogs/CDialog.h"
#include "platform/loop/MessageLoop.h"
#include "platform/loop/WindowStyles.h"

CZARN_TerminalDialogPresenter::CZARN_TerminalDialogPresenter()
    : m_pPrevious(&zplat::CurrentDialogPresenter()) {
    zplat::SetDialogPresenter(this);
}

CZARN_TerminalDialogPresenter::~CZARN_TerminalDialogPresenter() {
    zplat::SetDialogPresenter(m_pPrevious);
}

void CZARN_TerminalDialogPresenter::DialogOpened(zplat::DialogSession& session) {
    ++m_nOpened;
    if (session.IsModal()) {
        m_modal.push_back({&session.Dialog(), zplat::LoopDepth()});
    } else if ((session.Dialog().GetStyle() & WS_CHILD) == 0) {
        // A child dialog (a property page) is drawn inside its parent, not as a modeless one.
        m_modeless.push_back(&session.Dialog());
    }
    if (m_onChange) m_onChange();
}

void CZARN_TerminalDialogPresenter::DialogClosed(zplat::DialogSession& session) {
    // The entry goes before the callback runs, because the callback redraws from these lists.
    CDialog* pDialog = &session.Dialog();
    std::erase(m_modeless, pDialog);
    std::erase_if(m_modal, [pDialog](const ModalEntry& modal) { return modal.pDialog == pDialog; });
    if (m_onChange) m_onChange();
}

CDialog* CZARN_TerminalDialogPresenter::Modeless() const {
    // A hidden dialog stays in the list, so it is found again once shown.
    for (CDialog* pDialog : m_modeless)
        if (pDialog->IsWindowVisible()) return pDialog;
    return nullptr;
}
