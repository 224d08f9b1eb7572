// ViewerWatch: the host's dialog presenter in front of another one. It keeps the control's
// variable viewer (the modeless dialog 201) while it is open, so the test can act in it as the
// user does, and hands every dialog on to the presenter behind it.
#pragma once

#include "platform/dialogs/DialogPresenter.h"
#include "ui/ViewerTemplate.h"

namespace zarn::reliability {

class ViewerWatch final : public zplat::DialogPresenter {
public:
    explicit ViewerWatch(zplat::DialogPresenter& next) : m_next(next) { zplat::SetDialogPresenter(this); }
    ~ViewerWatch() override { zplat::SetDialogPresenter(&m_next); }
    ViewerWatch(const ViewerWatch&) = delete;
    ViewerWatch& operator=(const ViewerWatch&) = delete;

    void DialogOpened(zplat::DialogSession& session) override {
        if (session.TemplateId() == IDD_VARIABLE_DIALOG && !session.IsModal()) pViewer = &session.Dialog();
        m_next.DialogOpened(session);
    }
    void DialogClosed(zplat::DialogSession& session) override {
        if (&session.Dialog() == pViewer) pViewer = nullptr;
        m_next.DialogClosed(session);
    }

    CDialog* pViewer = nullptr;  // the open viewer, or null

private:
    zplat::DialogPresenter& m_next;
};

}  // namespace zarn::reliability
