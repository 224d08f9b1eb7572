/*
 * Runs a message box from request to answer. RunMessageBox wraps the request and a nested loop in
 * a session, hands the session to the current presenter, then runs the loop; Answer ends that
 * loop, and the value it was ended with becomes the box's result. The answer may come before the
 * loop runs, as the built-in presenter's does.
 */
#include "platform/dialogs/Presenter.h"

#include <atomic>
#include <cstdio>

#include "platform/dialogs/MessageBoxStyles.h"
#include "platform/dialogs/detail/MessageBoxOwnerWatch.h"
#include "platform/loop/MessageLoop.h"
#include "platform/loop/WindowFunctions.h"

namespace zplat {

std::vector<int> MessageBoxRequest::Buttons() const {
    switch (uStyle & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE:
            return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL:
            return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO:
            return {IDYES, IDNO};
        case MB_RETRYCANCEL:
            return {IDRETRY, IDCANCEL};
        default:
            return {IDOK};
    }
}

int MessageBoxRequest::DefaultButton() const {
    const std::vector<int> buttons = Buttons();
    for (int nButton : buttons)
        if (nButton == nDefaultButton) return nButton;
    std::size_t nIndex = 0;
    if (uStyle & MB_DEFBUTTON2) nIndex = 1;
    if (uStyle & MB_DEFBUTTON3) nIndex = 2;
    // A default past the last button falls back to the first: MB_OKCANCEL with MB_DEFBUTTON3 has
    // index 2 but two buttons, so IDOK.
    return nIndex < buttons.size() ? buttons[nIndex] : buttons.front();
}

// MB_YESNO with MB_DEFBUTTON2 has no Cancel, so closing it answers IDNO.
int MessageBoxRequest::CloseAnswer() const {
    for (int nButton : Buttons())
        if (nButton == IDCANCEL) return IDCANCEL;
    return DefaultButton();
}

MessageBoxSession::~MessageBoxSession() {
    // A presenter may set no handler, and calling an empty std::function throws.
    if (m_closed) m_closed();
}

void MessageBoxSession::Answer(int nButton) {
    if (m_bEnded) return;
    m_bEnded = true;
    m_loop.End(nButton);
}

void MessageBoxSession::CloseForLostOwner() {
    Answer(0);
}

Presenter::~Presenter() = default;

namespace {

class ClosingPresenter final : public Presenter {
public:
    void Present(MessageBoxSession& session) override {
        std::fprintf(stderr, "message box (closed without a presenter): %s\n",
                     session.Request().strText.c_str());
        session.Answer(session.Request().CloseAnswer());
    }
};

ClosingPresenter& BuiltInPresenter() {
    static ClosingPresenter* pPresenter = new ClosingPresenter;  // lives for the whole process
    return *pPresenter;
}

std::atomic<Presenter*> g_pPresenter{nullptr};

}  // namespace

void SetPresenter(Presenter* pPresenter) {
    g_pPresenter.store(pPresenter);
}

Presenter& CurrentPresenter() {
    Presenter* pPresenter = g_pPresenter.load();
    return pPresenter != nullptr ? *pPresenter : BuiltInPresenter();
}

int RunMessageBox(const MessageBoxRequest& request) {
    if (request.hOwner != nullptr && !::IsWindow(request.hOwner)) return 0;
    // The order of these three matters: they are destroyed in reverse, so the watch goes while the
    // session it refers to still exists, and the session before its loop.
    ModalLoop loop;
    MessageBoxSession session(request, loop);
    // Watches the owner from inside its window tree: a child goes with its parent.
    MessageBoxOwnerWatch watch(request.hOwner, session);
    // Present must return before the loop can start, so a presenter that waited for the user
    // inside it would hold up the thread's messages.
    CurrentPresenter().Present(session);
    return loop.Run();
}

}  // namespace zplat
