#include "tests/support/ScriptedDialogPresenter.h"

#include <optional>

#include "platform/core/AllocationFaults.h"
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

// The script's own bookkeeping is the user's, not the program's: a test that makes the
// program's allocations fail does not count it (HeapFaultPause). The steps are the program's.
void ScriptedDialogPresenter::DialogOpened(DialogSession& session) {
    const HeapFaultPause pause;
    events.push_back({session.TemplateId(), std::string(session.Caption().View()), session.IsModal(), true});
    if (session.IsModal()) session.Loop()->SetIdleHandler([this, &session] { RunNextStep(session); });
}

void ScriptedDialogPresenter::DialogClosed(DialogSession& session) {
    const HeapFaultPause pause;
    events.push_back({session.TemplateId(), std::string(session.Caption().View()), session.IsModal(), false});
}

void ScriptedDialogPresenter::RunNextStep(DialogSession& session) {
    CDialog& dialog = session.Dialog();
    DialogDriver driver(session);
    std::optional<Step> step;
    {
        const HeapFaultPause pause;
        std::deque<Step>& steps = m_steps[session.TemplateId()];
        if (!steps.empty()) {
            step.emplace(std::move(steps.front()));
            steps.pop_front();
        }
    }
    if (!step) {
        ++nUnscripted;
        driver.Dismiss();
        return;
    }
    (*step)(driver);
    // A step that queued nothing would leave the loop waiting for another thread; the next step
    // is due at the next idle time.
    const HeapFaultPause pause;
    if (dialog.m_hWnd != nullptr && !dialog.State().bEnded) ::PostMessageA(dialog.m_hWnd, WM_NULL, 0, 0);
}

}  // namespace zplat
