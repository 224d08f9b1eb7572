/*
 * Installs itself as presenter for its lifetime and answers each box from the idle handler of that
 * box's own loop.
 */
#include "host/CZARN_DemoRetryPresenter.h"

#include <algorithm>

#include "platform/dialogs/MessageBoxStyles.h"
#include "platform/loop/MessageLoop.h"

CZARN_DemoRetryPresenter::CZARN_DemoRetryPresenter() : m_pPrevious(&zplat::CurrentPresenter()) {
    zplat::SetPresenter(this);
}

CZARN_DemoRetryPresenter::~CZARN_DemoRetryPresenter() {
    // Presenters must go in the reverse order of their creation, or this would reinstate one
    // already destroyed.
    zplat::SetPresenter(m_pPrevious);
}

void CZARN_DemoRetryPresenter::Present(zplat::MessageBoxSession& session) {
    ++m_nAsked;
    m_strLastText = session.Request().strText;
    const std::vector<int> buttons = session.Request().Buttons();
    const int nAnswer = std::find(buttons.begin(), buttons.end(), IDRETRY) != buttons.end()
                            ? IDRETRY
                            : session.Request().DefaultButton();
    // What was already waiting when the box opened is handled first, as a user would be slower.
    session.Loop().SetIdleHandler([&session, nAnswer, bAnswered = false]() mutable {
        // However often the loop turns idle, the flag kept inside the lambda lets one answer
        // through.
        if (bAnswered) return;
        bAnswered = true;
        session.Answer(nAnswer);
    });
}
