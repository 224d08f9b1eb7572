#include "host/terminal/CZARN_TerminalFatalSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

namespace {

constexpr int kFatal[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// What the handler reaches: set before it is installed, cleared after it is gone.
std::atomic<void (*)()> g_pfnRestore{nullptr};
struct sigaction g_previous[std::size(kFatal)];

void OnFatal(int nSignal) {
    if (void (*pfnRestore)() = g_pfnRestore.exchange(nullptr)) pfnRestore();
    // The handler before takes the signal raised again: the error log's writes what waits and
    // passes it on; the default action ends the process as the signal means.
    for (std::size_t i = 0; i < std::size(kFatal); ++i) {
        if (kFatal[i] == nSignal) sigaction(nSignal, &g_previous[i], nullptr);
    }
    raise(nSignal);
}

}  // namespace

CZARN_TerminalFatalSignals::~CZARN_TerminalFatalSignals() {
    End();
}

bool CZARN_TerminalFatalSignals::Begin(void (*pfnRestore)(), std::string& strError) {
    if (m_bInstalled) return true;
    g_pfnRestore = pfnRestore;
    m_bInstalled = true;
    bool bOk = true;
    for (std::size_t i = 0; i < std::size(kFatal); ++i) {
        struct sigaction action {};
        action.sa_handler = OnFatal;
        sigemptyset(&action.sa_mask);
        // The handler runs once; a second fault inside it ends the process at once.
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        bOk = sigaction(kFatal[i], &action, &g_previous[i]) == 0 && bOk;
    }
    if (!bOk) {
        strError = std::string("cannot install the signal handlers: ") + std::strerror(errno);
        End();
        return false;
    }
    return true;
}

void CZARN_TerminalFatalSignals::End() {
    if (m_bInstalled) {
        for (std::size_t i = 0; i < std::size(kFatal); ++i) sigaction(kFatal[i], &g_previous[i], nullptr);
        m_bInstalled = false;
    }
    g_pfnRestore = nullptr;
}
