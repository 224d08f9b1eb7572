// CZARN_TerminalFrontEnd: the terminal front end of the demo host, a window of the host's thread.
// Its timer redraws the screen every 50 ms, the meters' rate (also inside a box's or dialog's
// nested loop, where timers go on); the keyboard and the signal pipe post to it, and its handlers
// act: on the innermost open box, else on the innermost modal dialog, else on the viewer when it
// is over the screen, else as the main screen's commands. A dialog larger than its place is
// scrolled to what must show (CZARN_TerminalDialogScroll). Leaving posts WM_CLOSE to the host's
// main frame, whose close ends the loop.
#pragma once

#include <optional>
#include <string>

#include "host/CZARN_DemoCommands.h"
#include "host/CZARN_DemoHost.h"
#include "host/CZARN_DemoSignals.h"
#include "host/terminal/CZARN_TerminalDialogKeys.h"
#include "host/terminal/CZARN_TerminalDialogScroll.h"
#include "host/terminal/CZARN_TerminalFatalSignals.h"
#include "host/terminal/CZARN_TerminalKeyboard.h"
#include "host/terminal/CZARN_TerminalViewerKeys.h"
#include "host/terminal/ZARN_TerminalCommands.h"
#include "host/terminal/ZARN_TerminalDialogView.h"
#include "host/terminal/ZARN_TerminalLayout.h"
#include "host/terminal/ZARN_TerminalScreenState.h"
#include "platform/loop/CWnd.h"

class CZARN_TerminalScreen;
class CZARN_TerminalPresenter;
class CZARN_TerminalDialogPresenter;
class CZARN_TerminalCanvas;

// How the user left.
enum class EZARN_TerminalEnd {
    Running,
    Quit,          // the quit key
    Signal,        // a signal that ends the process (CZARN_DemoSignals::kEnding): Ctrl-C, SIGTERM, ...
    TerminalGone,  // standard input ended
};

class CZARN_TerminalFrontEnd final : public CWnd {
public:
    static constexpr UINT kRedrawMs = 50;

    // Everything given must outlive the front end; the host has started, the screen has not, the
    // signals have begun (before the screen, so that ncurses leaves them to them).
    CZARN_TerminalFrontEnd(CZARN_DemoHost& host, CZARN_TerminalScreen& screen, CZARN_TerminalPresenter& boxes,
                           CZARN_TerminalDialogPresenter& dialogs, CZARN_DemoSignals& signals);
    // Puts the terminal back first, then lets go of the keys and the signals.
    ~CZARN_TerminalFrontEnd() override;

    // Makes the window, watches the signals, takes the fatal ones (to put the terminal back),
    // begins the screen, watches the keys, draws the first frame and starts the redraw timer.
    // False, with the reason, when a part cannot be had; the terminal is as it was then.
    bool Begin(std::string& strError);
    // Puts the terminal back (the screen ends); the loop may go on without drawing.
    void EndScreen();

    EZARN_TerminalEnd End() const { return m_eEnd; }
    int EndSignal() const { return m_nEndSignal; }

    // Draws the whole screen and shows it.
    void Draw();
    // Draws the whole screen into the canvas, at the canvas's size (what Draw shows).
    void Draw(CZARN_TerminalCanvas& canvas);
    // Where the last frame drew the dialog on top, the one the keys go to when no box is open.
    const ZARN_TerminalDialogPlace& ShownDialog() const { return m_shown; }
    // Whether the viewer is over the screen, taking the keys (debug mode, "v").
    bool IsViewerForward() const;

    // The terminal's size changed (SIGWINCH): the next frame is drawn at the new size.
    void OnResize();

    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnKeyMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnRedrawMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void OnSignal(int nSignal);
    void Leave(EZARN_TerminalEnd eEnd, int nSignal = 0);
    void Run(EZARN_TerminalCommand eCommand);
    void RunViewerCommand(EZARN_TerminalCommand eCommand);
    void OnViewerKey(CDialog& viewer, const ZARN_TerminalKey& key,
                     std::optional<EZARN_TerminalCommand> eCommand);

    ZARN_TerminalScreenState State() const;
    // The viewer at least as wide as it opened, so that none of its controls falls off its edge.
    void SizeViewer(CDialog& viewer, int nColumns, int nLines);
    // What must show of the viewer: the row cursor, or the focused control (bFocus) unless the list
    // has the focus and the cursor is on it.
    ZARN_TerminalCells ViewerKeep(const CDialog& viewer, bool bFocus) const;
    // The row cursor drawn in reverse, where the view shows it.
    void MarkViewerRow(CZARN_TerminalCanvas& canvas, const CDialog& viewer,
                       const ZARN_TerminalDialogPlace& place) const;
    void DrawViewer(CZARN_TerminalCanvas& canvas, const ZARN_TerminalRect& panel, CDialog& viewer);
    void DrawViewerForward(CZARN_TerminalCanvas& canvas, CDialog& viewer, const std::string& strStatus);
    void DrawModal(CZARN_TerminalCanvas& canvas, CDialog& dialog);

    CZARN_DemoHost& m_host;
    CZARN_TerminalScreen& m_screen;
    CZARN_TerminalPresenter& m_boxes;
    CZARN_TerminalDialogPresenter& m_dialogs;
    CZARN_TerminalKeyboard m_keyboard;
    CZARN_DemoSignals& m_signals;
    CZARN_TerminalFatalSignals m_fatalSignals;
    CZARN_TerminalDialogKeys m_dialogKeys;
    CZARN_TerminalViewerKeys m_viewerKeys;
    CZARN_TerminalDialogScroll m_modalScroll;
    CZARN_TerminalDialogScroll m_viewerScroll;
    ZARN_TerminalDialogPlace m_shown;
    bool m_bViewerForward = false;
    HWND m_hViewerMeasured = nullptr;  // the viewer whose width it opened at is m_nViewerWidth
    int m_nViewerWidth = 0;

    CZARN_DemoCommands m_commands;
    std::string m_strStatus;
    EZARN_TerminalEnd m_eEnd = EZARN_TerminalEnd::Running;
    int m_nEndSignal = 0;
};
