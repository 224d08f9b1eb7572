// A presenter that answers boxes from a script, the way a user would: each box, once its loop
// has nothing else to do, takes the next step of the script. A step may act inside the box's
// loop first (move the clock, call into the host) and then gives the button to press.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/dialogs/Presenter.h"

namespace zplat {

class ScriptedPresenter final : public Presenter {
public:
    using Step = std::function<int(const MessageBoxRequest&)>;

    // Becomes the current presenter; the one before comes back when it is destroyed.
    ScriptedPresenter();
    ~ScriptedPresenter() override;
    ScriptedPresenter(const ScriptedPresenter&) = delete;
    ScriptedPresenter& operator=(const ScriptedPresenter&) = delete;

    void Press(int nButton);  // the next box is answered with this button
    void Then(Step step);     // the next box runs this step inside its loop

    void Present(MessageBoxSession& session) override;

    std::vector<MessageBoxRequest> shown;  // every box, in the order it opened
    int nUnscripted = 0;                   // boxes that found the script empty (closed as Escape would)

private:
    std::deque<Step> m_steps;
    Presenter* m_pPrevious;
};

}  // namespace zplat
