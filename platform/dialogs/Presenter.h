// The presenter: whoever shows a modal box to the user and brings back the answer. Boxes run a
// nested loop on the calling thread while the presenter waits, so timers and messages go on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

namespace zplat {

class ModalLoop;

struct MessageBoxRequest {
    std::string strCaption;  // Windows-1252 bytes
    std::string strText;     // Windows-1252 bytes
    UINT uStyle = 0;         // MB_* flags
    int nDefaultButton = 0;  // a button identifier, or 0 for the style's first button
    HWND hOwner = nullptr;
    bool bHostStyled = false;  // shown in the host's style
    std::string strHostStyle;  // the host's description of that style (its "MESSAGEBOX" text)

    // The buttons of the style, in the order they stand.
    std::vector<int> Buttons() const;
    // The button that Enter presses.
    int DefaultButton() const;
    // The answer when the box is closed without a choice: Cancel when there is one, else the
    // default button.
    int CloseAnswer() const;
};

// One open box: the presenter reads the request and ends the box with an answer, at once or
// later (from the loop's idle time, a timer, or another thread). The first end counts: a box
// closed because its owner window went ignores an answer that comes after.
class MessageBoxSession {
public:
    MessageBoxSession(const MessageBoxRequest& request, ModalLoop& loop) : m_request(request), m_loop(loop) {}
    // The session goes when its box's loop has returned, however the box ended (an answer, its
    // owner's end, a quit); then its closed handler runs, on the box's thread.
    ~MessageBoxSession();
    MessageBoxSession(const MessageBoxSession&) = delete;
    MessageBoxSession& operator=(const MessageBoxSession&) = delete;
    const MessageBoxRequest& Request() const { return m_request; }
    ModalLoop& Loop() { return m_loop; }
    void Answer(int nButton);
    // Ends the box with 0, no button: its owner window is being destroyed.
    void CloseForLostOwner();
    bool IsOpen() const { return !m_bEnded; }
    // What a presenter that shows the box does once it is over: take its window down. Set it in
    // Present; nothing may act on the session inside it.
    void SetClosedHandler(std::function<void()> closed) { m_closed = std::move(closed); }

private:
    const MessageBoxRequest& m_request;
    ModalLoop& m_loop;
    bool m_bEnded = false;
    std::function<void()> m_closed;
};

class Presenter {
public:
    virtual ~Presenter();
    // Called on the box's thread just before its loop runs.
    virtual void Present(MessageBoxSession& session) = 0;
};

// The presenter boxes go to; null restores the built-in one, which answers every box at once
// as closing it would (CloseAnswer) and writes the question to standard error.
void SetPresenter(Presenter* pPresenter);
Presenter& CurrentPresenter();

// Shows a box modally and returns the button pressed. A box with an owner window of this thread
// ends with 0 when that window is destroyed while it is open (as when the owner's object is
// released from inside the box's loop); the presenter's answer after that is ignored. A box
// whose owner is no window any more is not shown at all and gives 0 at once.
int RunMessageBox(const MessageBoxRequest& request);

}  // namespace zplat
