/*
 * Answers message boxes from a single queue of steps, used in the order the boxes become idle.
 * With the queue empty, a box gets its CloseAnswer and is counted in nUnscripted.
 */
#include "platform/dialogs/ScriptedPresenter.h"

#include "platform/loop/MessageLoop.h"

namespace zplat {

ScriptedPresenter::ScriptedPresenter() : m_pPrevious(&CurrentPresenter()) {
    SetPresenter(this);
}

ScriptedPresenter::~ScriptedPresenter() {
    SetPresenter(m_pPrevious);
}

void ScriptedPresenter::Press(int nButton) {
    m_steps.push_back([nButton](const MessageBoxRequest&) { return nButton; });
}

void ScriptedPresenter::Then(Step step) {
    m_steps.push_back(std::move(step));
}

void ScriptedPresenter::Present(MessageBoxSession& session) {
    shown.push_back(session.Request());
    // The step runs once the box's loop is idle, so what was already waiting is handled first.
    session.Loop().SetIdleHandler([this, &session, bDone = false]() mutable {
        // One box uses up at most one step, even if its idle handler is called again.
        if (bDone) return;
        bDone = true;
        int nAnswer = session.Request().CloseAnswer();
        if (m_steps.empty()) {
            ++nUnscripted;
        } else {
            Step step = std::move(m_steps.front());
            // Removed before the call, so a box shown from inside the step takes the next one.
            m_steps.pop_front();
            nAnswer = step(session.Request());
        }
        session.Answer(nAnswer);
    });
}

}  // namespace zplat
