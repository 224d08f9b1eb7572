// FltkMessageBox: a message box (the system box, the host-styled box, a dialog's complaint) as a
// modal FLTK window: its icon, its text, its buttons in the style's order, the default one framed
// and holding the focus. A button (clicked, space on it, or its letter: o, c, a, r, i, y, n), Enter
// (the focused button), Escape and the close box (the box's close answer) answer it through its
// session, at once: answering runs no loop. The host-styled box shows the host's style text in a band over
// its text. The box's window goes when the session does (MessageBoxSession::SetClosedHandler).
#pragma once

#include <FL/Fl_Double_Window.H>

#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs/Presenter.h"

class Fl_Button;

namespace zplat {

class FltkMessageBox final : public Fl_Double_Window {
public:
    explicit FltkMessageBox(MessageBoxSession& session);
    ~FltkMessageBox() override;

    // The button of that identifier (IDOK, IDRETRY, ...), or null.
    Fl_Button* ButtonOf(int nButton) const;
    // The button the focus is on, 0 for none.
    int FocusedButton() const;
    // The text it shows (UTF-8), and the host's style text when it is the host-styled box.
    const std::string& ShownText() const { return m_text; }
    const std::string& ShownStyle() const { return m_style; }
    // The session went: the window hides and answers nothing more.
    void Close();

    int handle(int event) override;

private:
    void Answer(int nButton);

    MessageBoxSession* m_pSession;
    std::vector<std::pair<int, Fl_Button*>> m_buttons;
    std::string m_text;
    std::string m_style;
    int m_nDefault;
    int m_nCloseAnswer;
};

// "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No".
const char* FltkButtonText(int nButton);

}  // namespace zplat
