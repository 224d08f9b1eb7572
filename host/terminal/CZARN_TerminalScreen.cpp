/*
 * Runs a full-screen ncurses session on standard input and output: Begin opens it, Paint copies a
 * canvas in and refreshes once, End closes it. A non-null m_pScreen means the session is on;
 * without it the sizes are 0, and Resize and Paint return at once. An atomic flag mirrors that
 * state for EndAtFatalSignal, which is static and has no object to ask.
 */
#include "host/terminal/CZARN_TerminalScreen.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// Colour pairs, one per style that has a colour.
enum : short { kPairTitle = 1, kPairGood, kPairWarn, kPairBad, kPairSelected, kPairBox, kPairDim };

// The screen that is on, for a fatal signal's handler.
std::atomic<bool> g_bScreenOn{false};

// Without colours the styles rest on attributes alone: Dim and Box fall back to A_DIM and
// A_REVERSE, Title, Warn and Bad stay bold, and Good comes out as plain text.
attr_t AttributesOf(EZARN_TerminalStyle eStyle, bool bColours) {
    const auto pair = [bColours](short nPair) {
        return bColours ? static_cast<attr_t>(COLOR_PAIR(nPair)) : 0;
    };
    switch (eStyle) {
        case EZARN_TerminalStyle::Normal:
            return A_NORMAL;
        case EZARN_TerminalStyle::Title:
            return A_BOLD | pair(kPairTitle);
        case EZARN_TerminalStyle::Dim:
            return bColours ? pair(kPairDim) : A_DIM;
        case EZARN_TerminalStyle::Good:
            return pair(kPairGood);
        case EZARN_TerminalStyle::Warn:
            return A_BOLD | pair(kPairWarn);
        case EZARN_TerminalStyle::Bad:
            return A_BOLD | pair(kPairBad);
        case EZARN_TerminalStyle::Selected:
            return A_REVERSE | A_BOLD | pair(kPairSelected);
        case EZARN_TerminalStyle::Box:
            return bColours ? pair(kPairBox) : A_REVERSE;
    }
    return A_NORMAL;
}

}  // namespace

CZARN_TerminalScreen::~CZARN_TerminalScreen() {
    End();
}

bool CZARN_TerminalScreen::Begin(std::string& strError) {
    if (m_pScreen != nullptr) return true;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        strError = "standard input and output are not a terminal";
        return false;
    }
    // newterm returns null for a terminal it cannot drive, where initscr would end the process, so
    // the caller can be given a reason.
    m_pScreen = newterm(nullptr, stdout, stdin);
    if (m_pScreen == nullptr) {
        const char* pszTerm = std::getenv("TERM");
        strError = std::string("ncurses cannot use this terminal (TERM=") + (pszTerm ? pszTerm : "") + ")";
        return false;
    }
    set_term(m_pScreen);
    g_bScreenOn = true;
    cbreak();  // keys come one by one, and Ctrl-C stays SIGINT
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);  // the front end reads the keys itself, from the loop
    leaveok(stdscr, TRUE);
    curs_set(0);
    if (has_colors() && start_color() == OK) {
        m_bColours = true;
        // Must follow start_color; it lets -1 stand for the terminal's own background in the pairs
        // below.
        use_default_colors();
        init_pair(kPairTitle, COLOR_CYAN, -1);
        init_pair(kPairGood, COLOR_GREEN, -1);
        init_pair(kPairWarn, COLOR_YELLOW, -1);
        init_pair(kPairBad, COLOR_RED, -1);
        init_pair(kPairSelected, COLOR_YELLOW, -1);
        init_pair(kPairBox, COLOR_WHITE, COLOR_BLUE);
        init_pair(kPairDim, COLOR_BLUE, -1);
    }
    return true;
}

void CZARN_TerminalScreen::End() {
    if (m_pScreen == nullptr) return;
    screen* pScreen = m_pScreen;
    m_pScreen = nullptr;
    // Lowered before ncurses is called, so a fatal signal during endwin or delscreen does not
    // enter endwin a second time.
    g_bScreenOn = false;
    curs_set(1);
    endwin();
    std::fflush(stdout);
    delscreen(pScreen);
}

void CZARN_TerminalScreen::EndAtFatalSignal() {
    // The exchange lets one caller at most see true, so repeated fatal signals call endwin once.
    if (g_bScreenOn.exchange(false)) endwin();
}

int CZARN_TerminalScreen::Rows() const {
    return m_pScreen != nullptr ? LINES : 0;
}

int CZARN_TerminalScreen::Columns() const {
    return m_pScreen != nullptr ? COLS : 0;
}

void CZARN_TerminalScreen::Resize() {
    if (m_pScreen == nullptr) return;
    winsize size{};
    // A failed call or a size of 0 leaves LINES and COLS as they were.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resizeterm(size.ws_row, size.ws_col);
    }
    clearok(curscr, TRUE);  // the terminal may have moved or wrapped what it showed
}

void CZARN_TerminalScreen::Paint(const CZARN_TerminalCanvas& canvas) {
    if (m_pScreen == nullptr) return;
    // Only the part common to canvas and screen is written; screen cells outside a smaller canvas
    // keep what they held.
    const int nRows = std::min(canvas.Rows(), LINES);
    const int nColumns = std::min(canvas.Columns(), COLS);
    std::string run;
    for (int r = 0; r < nRows; ++r) {
        int c = 0;
        while (c < nColumns) {
            // Cells of equal style go out in one write: a row styled Normal, Normal, Title takes
            // two, from columns 0 and 2. The inner loop takes at least the cell whose style it
            // read, so c advances.
            const EZARN_TerminalStyle eStyle = canvas.At(r, c).eStyle;
            const int nStart = c;
            run.clear();
            while (c < nColumns && canvas.At(r, c).eStyle == eStyle) run += canvas.At(r, c++).ch;
            attrset(AttributesOf(eStyle, m_bColours));
            // The last cell of the screen cannot be written without scrolling; ncurses says ERR
            // for it and draws it all the same.
            mvaddnstr(r, nStart, run.c_str(), static_cast<int>(run.size()));
        }
    }
    attrset(A_NORMAL);
    refresh();
}
