/*
 * Plays queued steps on dialogs in place of a user, with one queue for each template identifier.
 * Opening a modal dialog ties RunNextStep to its loop's idle time, and each idle call takes one
 * step; a modeless dialog is only recorded. The destructor puts back the presenter found at
 * construction, so nested instances must end in reverse order.
 */
#include "platform/dialogs/ScriptedDialogPresenter.h"

#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/DialogState.h"
#include "platform/loop/MessageLoop.h"

namespace zplat {

ScriptedDialogPresenter::ScriptedDialogPresenter() : m_pPrevious(&CurrentDialogPresenter()) {
    SetDialogPresenter(this);
}

ScriptedDialogPresenter::~ScriptedDialogPresenter() {
    SetDialogPresenter(m_pPrevious);
}

void ScriptedDialogPresenter::Then(UINT nTemplateId, Step step) {
    m_steps[nTemplateId].push_back(std::move(step));
}

void ScriptedDialogPresenter::DialogOpened(DialogSession& session) {
    events.push_back({session.TemplateId(), std::string(session.Caption().View()), session.IsModal(), true});
    if (session.IsModal()) session.Loop()->SetIdleHandler([this, &session] { RunNextStep(session); });
}

void ScriptedDialogPresenter::DialogClosed(DialogSession& session) {
    events.push_back({session.TemplateId(), std::string(session.Caption().View()), session.IsModal(), false});
}

void ScriptedDialogPresenter::RunNextStep(DialogSession& session) {
    CDialog& dialog = session.Dialog();
    std::deque<Step>& steps = m_steps[session.TemplateId()];
    DialogDriver driver(session);
    if (steps.empty()) {
        ++nUnscripted;
        driver.Dismiss();
        return;
    }
    // Taken off the queue before it runs, so a dialog of the same template opened inside the step
    // goes on with the following one.
    const Step step = std::move(steps.front());
    steps.pop_front();
    step(driver);
    // A step that queued nothing would leave the loop waiting for another thread; the next step
    // is due at the next idle time.
    if (dialog.m_hWnd != nullptr && !dialog.State().bEnded) ::PostMessageA(dialog.m_hWnd, WM_NULL, 0, 0);
}

}  // namespace zplat
