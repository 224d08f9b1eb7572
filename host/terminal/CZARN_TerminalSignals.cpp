#include "host/terminal/CZARN_TerminalSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace {

constexpr int kForwarded[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH};
constexpr int kFatal[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// What the handlers reach: set before they are installed, cleared after they are gone.
std::atomic<int> g_nWriteEnd{-1};
std::atomic<void (*)()> g_pfnRestore{nullptr};

struct sigaction g_previous[std::size(kForwarded) + std::size(kFatal)];

void OnForwarded(int nSignal) {
    const int nSaved = errno;
    const int fd = g_nWriteEnd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(nSignal);
        // A full pipe drops the signal: the loop has that many still to read.
        [[maybe_unused]] const ssize_t n = write(fd, &byte, 1);
    }
    errno = nSaved;
}

void OnFatal(int nSignal) {
    if (void (*pfnRestore)() = g_pfnRestore.exchange(nullptr)) pfnRestore();
    // Raised again with the default action: the process ends as the signal means (a core dump
    // for a crash), with the terminal already put back.
    signal(nSignal, SIG_DFL);
    raise(nSignal);
}

bool Install(int nSignal, void (*pfnHandler)(int), int nFlags, struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = pfnHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = nFlags;
    return sigaction(nSignal, &action, &previous) == 0;
}

}  // namespace

CZARN_TerminalSignals::~CZARN_TerminalSignals() {
    End();
}

bool CZARN_TerminalSignals::Begin(Handler handler, void (*pfnRestore)(), std::string& strError) {
    if (m_bInstalled) return true;
    if (pipe2(m_anPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        strError = std::string("cannot make the signal pipe: ") + std::strerror(errno);
        return false;
    }
    m_handler = std::move(handler);
    m_watch = zplat::FileDescriptorWatch(m_anPipe[0], POLLIN, [this](int fd, short) {
        unsigned char abSignals[64];
        for (;;) {
            const ssize_t n = read(fd, abSignals, sizeof(abSignals));
            if (n <= 0) break;
            for (ssize_t i = 0; i < n; ++i)
                if (m_handler) m_handler(abSignals[i]);
        }
    });
    if (!m_watch.IsWatching()) {
        strError = "cannot watch the signal pipe in the loop";
        End();
        return false;
    }
    g_nWriteEnd = m_anPipe[1];
    g_pfnRestore = pfnRestore;
    std::size_t i = 0;
    bool bOk = true;
    for (int nSignal : kForwarded) bOk = Install(nSignal, OnForwarded, SA_RESTART, g_previous[i++]) && bOk;
    // The handler of a fatal signal runs once; a second fault inside it ends the process at once.
    for (int nSignal : kFatal)
        bOk = Install(nSignal, OnFatal, SA_RESETHAND | SA_NODEFER, g_previous[i++]) && bOk;
    m_bInstalled = true;
    if (!bOk) {
        strError = std::string("cannot install the signal handlers: ") + std::strerror(errno);
        End();
        return false;
    }
    return true;
}

void CZARN_TerminalSignals::End() {
    if (m_bInstalled) {
        std::size_t i = 0;
        for (int nSignal : kForwarded) sigaction(nSignal, &g_previous[i++], nullptr);
        for (int nSignal : kFatal) sigaction(nSignal, &g_previous[i++], nullptr);
        m_bInstalled = false;
    }
    g_nWriteEnd = -1;
    g_pfnRestore = nullptr;
    m_watch.Reset();
    for (int& fd : m_anPipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    m_handler = nullptr;
}
