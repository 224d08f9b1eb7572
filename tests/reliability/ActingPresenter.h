// ActingPresenter: answers the control's message boxes as a busy host's user does. While a box
// is open the test acts from inside its loop (calls, messages, time) at every idle time of the
// loop, and answers when it chooses; boxes may open inside boxes, and each knows its depth.
#pragma once

#include <functional>
#include <vector>

#include "platform/dialogs/Presenter.h"

namespace zarn::reliability {

class ActingPresenter final : public zplat::Presenter {
public:
    struct Box {
        zplat::MessageBoxSession& session;
        int nDepth;  // 1 for a box opened outside any other
        int nIdle;   // how often its loop has run out of work, this time included
    };

    // Becomes the current presenter; the one before comes back when it is destroyed.
    ActingPresenter();
    ~ActingPresenter() override;
    ActingPresenter(const ActingPresenter&) = delete;
    ActingPresenter& operator=(const ActingPresenter&) = delete;

    // When a box opens, before its loop runs: it may answer at once, or destroy the box's owner.
    std::function<void(Box&)> onOpen;
    // Each time the box's loop has nothing else to do; it answers with box.session.Answer. Without
    // it, a box is answered Retry at its first idle time.
    std::function<void(Box&)> onIdle;

    int Depth() const { return m_nDepth; }  // boxes open now
    std::vector<zplat::MessageBoxRequest> shown;

    void Present(zplat::MessageBoxSession& session) override;

private:
    zplat::Presenter* m_pPrevious;
    int m_nDepth = 0;
};

}  // namespace zarn::reliability
