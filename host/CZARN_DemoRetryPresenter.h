// CZARN_DemoRetryPresenter: the user of the headless mode. Every message box is answered Retry
// once its loop has nothing else to do (a box without Retry gets its default button), so the
// processor question keeps the control reading and a run never waits for anyone.
#pragma once

#include <string>

#include "platform/dialogs/Presenter.h"

class CZARN_DemoRetryPresenter final : public zplat::Presenter {
public:
    // Becomes the current presenter; the one before comes back when it is destroyed.
    CZARN_DemoRetryPresenter();
    ~CZARN_DemoRetryPresenter() override;
    CZARN_DemoRetryPresenter(const CZARN_DemoRetryPresenter&) = delete;
    CZARN_DemoRetryPresenter& operator=(const CZARN_DemoRetryPresenter&) = delete;

    void Present(zplat::MessageBoxSession& session) override;

    long Asked() const { return m_nAsked; }
    const std::string& LastText() const { return m_strLastText; }

private:
    zplat::Presenter* m_pPrevious;
    long m_nAsked = 0;
    std::string m_strLastText;
};
