// CZARN_TerminalPresenter: the message boxes of the terminal front end (the processor question,
// a dialog's complaint). A box is drawn over the screen and answered with a key, while its nested
// loop goes on: the screen is redrawn by timers, and keys come as messages the loop dispatches.
// It never waits; the box stays until the user answers or its loop ends otherwise.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "host/terminal/CZARN_TerminalBox.h"
#include "platform/dialogs/Presenter.h"

class CZARN_TerminalPresenter final : public zplat::Presenter {
public:
    // Becomes the current presenter; the one before comes back when it is destroyed.
    CZARN_TerminalPresenter();
    ~CZARN_TerminalPresenter() override;
    CZARN_TerminalPresenter(const CZARN_TerminalPresenter&) = delete;
    CZARN_TerminalPresenter& operator=(const CZARN_TerminalPresenter&) = delete;

    void Present(zplat::MessageBoxSession& session) override;

    // Called when a box opens, before its loop runs, so the screen can show it soon: it should
    // post, as the box counts as open only inside its loop.
    void SetOnOpen(std::function<void()> onOpen) { m_onOpen = std::move(onOpen); }

    // The innermost box still open, and the depth of loops it runs above (its loop is the one
    // above it); null when none is.
    CZARN_TerminalBox* Open();
    int OpenDepth();
    // Gives the key to the innermost box; true when it answered it (the box ends).
    bool OnKey(const ZARN_TerminalKey& key);

    long Asked() const { return m_nAsked; }

private:
    struct Entry {
        zplat::MessageBoxSession* pSession;
        int nDepth;  // loops running when it was presented; its own runs above them
        CZARN_TerminalBox box;
    };
    // Drops the boxes whose loops no longer run or that were answered. A box whose session has
    // gone is no longer listed (its session's closed handler takes it out).
    void DropEnded();

    zplat::Presenter* m_pPrevious;
    std::vector<Entry> m_open;
    std::function<void()> m_onOpen;
    long m_nAsked = 0;
    // What the sessions' closed handlers hold on to, so that one running after the presenter
    // went does nothing.
    std::shared_ptr<int> m_pAlive = std::make_shared<int>(0);
};
