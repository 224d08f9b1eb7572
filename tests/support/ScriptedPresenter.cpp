#include "tests/support/ScriptedPresenter.h"

#include <optional>

#include "platform/core/AllocationFaults.h"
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

// The script's own bookkeeping is the user's, not the program's: a test that makes the
// program's allocations fail does not count it (HeapFaultPause). The step and the answer are the
// program's again.
void ScriptedPresenter::Present(MessageBoxSession& session) {
    const HeapFaultPause pause;
    shown.push_back(session.Request());
    // The step runs once the box's loop is idle, so what was already waiting is handled first.
    session.Loop().SetIdleHandler([this, &session, bDone = false]() mutable {
        if (bDone) return;
        bDone = true;
        int nAnswer = session.Request().CloseAnswer();
        std::optional<Step> step;
        {
            const HeapFaultPause bookkeeping;
            if (m_steps.empty()) {
                ++nUnscripted;
            } else {
                step.emplace(std::move(m_steps.front()));
                m_steps.pop_front();
            }
        }
        if (step) nAnswer = (*step)(session.Request());
        session.Answer(nAnswer);
    });
}

}  // namespace zplat
