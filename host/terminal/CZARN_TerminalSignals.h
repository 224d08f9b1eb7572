// CZARN_TerminalSignals: the signals of the terminal front end. Ctrl-C (SIGINT), SIGTERM, SIGHUP
// and a resize (SIGWINCH) come to the loop through a self-pipe: the handler only writes the
// signal's number into the pipe, and the loop's watch of the pipe calls the front end, which
// does the work outside any signal handler. A fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
// SIGILL) puts the terminal back and is raised again with its default action.
#pragma once

#include <csignal>
#include <functional>
#include <string>

#include "platform/loop/FileDescriptorWatch.h"

class CZARN_TerminalSignals {
public:
    // Called from the loop for each signal that came, in order.
    using Handler = std::function<void(int nSignal)>;

    CZARN_TerminalSignals() = default;
    // Puts the handlers there were back and closes the pipe.
    ~CZARN_TerminalSignals();
    CZARN_TerminalSignals(const CZARN_TerminalSignals&) = delete;
    CZARN_TerminalSignals& operator=(const CZARN_TerminalSignals&) = delete;

    // Installs the handlers and watches the pipe in the calling thread's loops. pfnRestore runs
    // in a fatal signal's handler (only async-signal-safe work there) before the signal is raised
    // again. False, with the reason, when the pipe or a handler cannot be had; nothing stays then.
    bool Begin(Handler handler, void (*pfnRestore)(), std::string& strError);
    void End();

private:
    Handler m_handler;
    int m_anPipe[2] = {-1, -1};
    zplat::FileDescriptorWatch m_watch;
    bool m_bInstalled = false;
};
