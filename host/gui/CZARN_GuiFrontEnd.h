// CZARN_GuiFrontEnd: the window front end of the demo host, a window of the host's thread behind
// its FLTK main window (CZARN_GuiMainWindow). The main window's commands, picks, values and close
// box only post to it; its handlers act through the shared commands (CZARN_DemoCommands), outside
// FLTK's dispatch, so a box a command leads to runs its loop where the display is still watched.
// Its timer brings the main window to the host's state every 50 ms, the meters' rate (also inside
// a box's or dialog's nested loop, where timers go on); FLTK draws what changed when the loop runs
// out of work (FltkLoopBridge). Leaving posts WM_CLOSE to the host's main frame, whose close ends
// the loop; the signal pipe ends the run the same way.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/CZARN_DemoCommands.h"
#include "host/CZARN_DemoHost.h"
#include "host/CZARN_DemoSignals.h"
#include "platform/loop/CWnd.h"

class CZARN_GuiMainWindow;
class CZARN_GuiTrace;

// How the user left.
enum class EZARN_GuiEnd {
    Running,
    Quit,          // the quit command
    WindowClosed,  // the main window's close box
    Signal,        // a signal that ends the process (CZARN_DemoSignals::kEnding)
};

class CZARN_GuiFrontEnd final : public CWnd {
public:
    static constexpr UINT kRefreshMs = 50;

    // The host has started, the display is open (FltkLoopBridge), the signals have begun; all of
    // them outlive the front end. pTrace, when given, is told what the window shows (test mode).
    CZARN_GuiFrontEnd(CZARN_DemoHost& host, CZARN_DemoSignals& signals, CZARN_GuiTrace* pTrace = nullptr);
    // Takes the main window down, lets go of the signals.
    ~CZARN_GuiFrontEnd() override;

    // Makes the window, watches the signals, shows the main window and starts the refresh timer.
    // False, with the reason, when a part cannot be had.
    bool Begin(std::string& strError);

    // Whether a message box is open now: the processor's faults still switch from the keyboard
    // then (the keys go to the box's window), as in the terminal.
    void SetBoxOpen(std::function<bool()> isBoxOpen) { m_isBoxOpen = std::move(isBoxOpen); }

    EZARN_GuiEnd End() const { return m_eEnd; }
    int EndSignal() const { return m_nEndSignal; }
    CZARN_GuiMainWindow* MainWindow() { return m_pWindow.get(); }

    // Brings the main window to the host's state now.
    void Refresh();

    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnCommandMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnPickMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetValueMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseBoxMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    static int OnUnusedKey(int nEvent);
    void OnSignal(int nSignal);
    void Leave(EZARN_GuiEnd eEnd, int nSignal = 0);
    void SetStatus(std::string strStatus);

    CZARN_DemoHost& m_host;
    CZARN_DemoSignals& m_signals;
    CZARN_GuiTrace* m_pTrace;
    CZARN_DemoCommands m_commands;
    std::unique_ptr<CZARN_GuiMainWindow> m_pWindow;
    std::function<bool()> m_isBoxOpen;
    std::string m_strStatus;
    EZARN_GuiEnd m_eEnd = EZARN_GuiEnd::Running;
    int m_nEndSignal = 0;
    bool m_bHandlerAdded = false;
};
