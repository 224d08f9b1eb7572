// CZARN_TerminalScreen: the terminal as ncurses gives it to the front end: full screen (the
// terminal's other screen, the cursor hidden, keys unechoed and unbuffered but Ctrl-C still a
// signal), a canvas painted into its buffer and shown once per frame (ncurses sends only what
// changed, so nothing flickers), the size followed on a resize, and everything put back when it
// ends, also from a fatal signal.
#pragma once

#include <string>

#include "host/terminal/CZARN_TerminalCanvas.h"

struct screen;

class CZARN_TerminalScreen {
public:
    CZARN_TerminalScreen() = default;
    // Ends the screen if it is still on.
    ~CZARN_TerminalScreen();
    CZARN_TerminalScreen(const CZARN_TerminalScreen&) = delete;
    CZARN_TerminalScreen& operator=(const CZARN_TerminalScreen&) = delete;

    // Takes the terminal of standard input and output; false, with the reason, when ncurses cannot
    // (no terminal, an unknown TERM).
    bool Begin(std::string& strError);
    // Puts the terminal back as it was and lets go of ncurses. Safe to call again.
    void End();
    // From the handler of a fatal signal: the terminal of the screen that is on is put back
    // (endwin) and nothing else is done, as the process is about to end.
    static void EndAtFatalSignal();
    bool IsOn() const { return m_pScreen != nullptr; }

    // The size now; after a resize, call Resize first.
    int Rows() const;
    int Columns() const;
    // Takes the terminal's new size (SIGWINCH): the next frame is drawn at it.
    void Resize();
    // Shows the canvas: every cell into ncurses' buffer, then one refresh.
    void Paint(const CZARN_TerminalCanvas& canvas);

private:
    screen* m_pScreen = nullptr;
    bool m_bColours = false;
};
