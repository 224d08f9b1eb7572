// A dialog presenter that acts from a script, the way a user would: a modal dialog, each time its
// loop has nothing else to do, takes the next step queued for its template and runs it with a
// driver. Steps of one template run in the order given, one per idle time, across as many of its
// dialogs as they take (a step that ends a dialog leaves the next steps to the next one). A modal
// dialog that finds its queue empty is closed as Escape would close it. Modeless dialogs are only
// recorded: tests drive them directly.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogPresenter.h"

namespace zplat {

class ScriptedDialogPresenter final : public DialogPresenter {
public:
    using Step = std::function<void(DialogDriver&)>;

    // Becomes the current dialog presenter; the one before comes back when it is destroyed.
    ScriptedDialogPresenter();
    ~ScriptedDialogPresenter() override;
    ScriptedDialogPresenter(const ScriptedDialogPresenter&) = delete;
    ScriptedDialogPresenter& operator=(const ScriptedDialogPresenter&) = delete;

    void Then(UINT nTemplateId, Step step);

    void DialogOpened(DialogSession& session) override;
    void DialogClosed(DialogSession& session) override;

    struct Event {
        UINT nTemplateId;
        std::string strCaption;
        bool bModal;
        bool bOpened;  // false: closed
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;  // every opening and closing, in order
    int nUnscripted = 0;        // modal dialogs closed because their queue was empty

private:
    void RunNextStep(DialogSession& session);

    std::map<UINT, std::deque<Step>> m_steps;
    DialogPresenter* m_pPrevious;
};

}  // namespace zplat
