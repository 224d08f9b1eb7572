#include "tests/reliability/ActingPresenter.h"

#include <memory>

#include "platform/dialogs/MessageBoxStyles.h"
#include "platform/loop/MessageLoop.h"

namespace zarn::reliability {

ActingPresenter::ActingPresenter() : m_pPrevious(&zplat::CurrentPresenter()) {
    zplat::SetPresenter(this);
}

ActingPresenter::~ActingPresenter() {
    zplat::SetPresenter(m_pPrevious);
}

void ActingPresenter::Present(zplat::MessageBoxSession& session) {
    shown.push_back(session.Request());
    // The box counts as open for as long as its loop exists: the idle handler goes with the loop,
    // and with it this guard, however the box ends (an answer, its owner going, a quit).
    struct Open {
        int& nDepth;
        explicit Open(int& n) : nDepth(n) { ++nDepth; }
        ~Open() { --nDepth; }
        Open(const Open&) = delete;
        Open& operator=(const Open&) = delete;
    };
    auto pOpen = std::make_shared<Open>(m_nDepth);
    Box box{session, m_nDepth, 0};
    if (const std::function<void(Box&)> open = onOpen) open(box);
    // The loop calls a copy of its handler: the count lives beside it.
    auto pIdle = std::make_shared<int>(0);
    session.Loop().SetIdleHandler([this, &session, pOpen, pIdle, nDepth = box.nDepth] {
        if (!session.IsOpen()) return;
        Box idle{session, nDepth, ++*pIdle};
        if (onIdle) {
            // A copy: the step may set another.
            const std::function<void(Box&)> step = onIdle;
            step(idle);
        } else {
            session.Answer(IDRETRY);
        }
    });
}

}  // namespace zarn::reliability
