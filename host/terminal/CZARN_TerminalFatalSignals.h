// CZARN_TerminalFatalSignals: a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) puts the
// terminal back first, then goes on to the handler that was there before, which is the error
// log's when the module is loaded (it writes what waits, then passes the signal on,
// docs/outside.md), and in the end to the default action: the process ends as the signal means,
// a core dump for a crash. The signals that end the process in an ordinary way are
// CZARN_DemoSignals'.
#pragma once

#include <string>

class CZARN_TerminalFatalSignals {
public:
    CZARN_TerminalFatalSignals() = default;
    // Puts the handlers there were back.
    ~CZARN_TerminalFatalSignals();
    CZARN_TerminalFatalSignals(const CZARN_TerminalFatalSignals&) = delete;
    CZARN_TerminalFatalSignals& operator=(const CZARN_TerminalFatalSignals&) = delete;

    // Installs the handlers (one object at a time in a process). pfnRestore runs in a fatal
    // signal's handler (only async-signal-safe work there), once. False, with the reason, when a
    // handler cannot be installed; nothing stays then.
    bool Begin(void (*pfnRestore)(), std::string& strError);
    void End();

private:
    bool m_bInstalled = false;
};
