// CZARN_TerminalDialogPresenter: the dialogs of the terminal front end. It keeps which dialogs
// are open, the modeless ones (the variable viewer, drawn in a panel) and the modal ones (the
// configuration dialog, drawn over the screen and given the keys); the front end draws them with
// the text renderer and acts on them through the dialog driver, from messages of its own window.
#pragma once

#include <functional>
#include <vector>

#include "platform/dialogs/DialogPresenter.h"

class CZARN_TerminalDialogPresenter final : public zplat::DialogPresenter {
public:
    // Becomes the current dialog presenter; the one before comes back when it is destroyed.
    CZARN_TerminalDialogPresenter();
    ~CZARN_TerminalDialogPresenter() override;
    CZARN_TerminalDialogPresenter(const CZARN_TerminalDialogPresenter&) = delete;
    CZARN_TerminalDialogPresenter& operator=(const CZARN_TerminalDialogPresenter&) = delete;

    void DialogOpened(zplat::DialogSession& session) override;
    void DialogClosed(zplat::DialogSession& session) override;

    // Called when a dialog opens or closes, so the screen follows at once; empty for none.
    void SetOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    // The first modeless top-level dialog that is open and shown; null when none is.
    CDialog* Modeless() const;
    // The innermost modal dialog and the depth of loops below its own; null and -1 when none.
    CDialog* Modal() const { return m_modal.empty() ? nullptr : m_modal.back().pDialog; }
    int ModalDepth() const { return m_modal.empty() ? -1 : m_modal.back().nDepth; }
    long Opened() const { return m_nOpened; }

private:
    struct ModalEntry {
        CDialog* pDialog;
        int nDepth;
    };

    zplat::DialogPresenter* m_pPrevious;
    std::vector<CDialog*> m_modeless;
    std::vector<ModalEntry> m_modal;
    std::function<void()> m_onChange;
    long m_nOpened = 0;
};
