/*
 * Carries signals out of the asynchronous handler into ordinary code through a non-blocking pipe,
 * one byte per signal. Begin makes the pipe, publishes its write end and then installs the
 * handlers; the Watch callback or TakeEnding reads the bytes later, and a byte goes to whichever
 * reads it first. End works backwards from there. The write end and the saved dispositions are
 * globals because a signal handler gets no object pointer.
 */
#include "host/CZARN_DemoSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace {

// The ending signals, then the resize; SIGPIPE is ignored.
constexpr int kForwarded[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGWINCH};

// What the handler reaches: set before it is installed, cleared after it is gone.
std::atomic<int> g_nWriteEnd{-1};

struct sigaction g_previous[std::size(kForwarded)];
struct sigaction g_previousPipe;
// Same index as kForwarded; false means the signal was left ignored, so End must not restore it.
bool g_abHandled[std::size(kForwarded)];

void OnForwarded(int nSignal) {
    // The handler may interrupt code that is about to check errno, which a failing write would
    // overwrite.
    const int nSaved = errno;
    const int fd = g_nWriteEnd.load();
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(nSignal);
        // A full pipe drops the signal: the loop has that many still to read.
        [[maybe_unused]] const ssize_t n = write(fd, &byte, 1);
    }
    errno = nSaved;
}

bool WasIgnored(int nSignal) {
    struct sigaction now {};
    // A null new action only queries; sa_handler is meaningful only without SA_SIGINFO.
    return sigaction(nSignal, nullptr, &now) == 0 && !(now.sa_flags & SA_SIGINFO) &&
           now.sa_handler == SIG_IGN;
}

bool Install(int nSignal, void (*pfnHandler)(int), struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = pfnHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(nSignal, &action, &previous) == 0;
}

}  // namespace

bool CZARN_DemoSignals::IsEnding(int nSignal) {
    return std::find(std::begin(kEnding), std::end(kEnding), nSignal) != std::end(kEnding);
}

CZARN_DemoSignals::~CZARN_DemoSignals() {
    End();
}

bool CZARN_DemoSignals::Begin(std::string& strError) {
    if (m_bInstalled) return true;
    // O_NONBLOCK keeps the handler's write from blocking on a full pipe and lets the read loops
    // stop once it is empty.
    if (pipe2(m_anPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        strError = std::string("cannot make the signal pipe: ") + std::strerror(errno);
        m_anPipe[0] = m_anPipe[1] = -1;
        return false;
    }
    g_nWriteEnd = m_anPipe[1];
    m_bInstalled = true;
    bool bOk = true;
    for (std::size_t i = 0; i < std::size(kForwarded); ++i) {
        g_abHandled[i] = !WasIgnored(kForwarded[i]);
        // Install stands before bOk, so one failure does not skip the remaining signals.
        if (g_abHandled[i]) bOk = Install(kForwarded[i], OnForwarded, g_previous[i]) && bOk;
    }
    bOk = Install(SIGPIPE, SIG_IGN, g_previousPipe) && bOk;
    if (!bOk) {
        strError = std::string("cannot install the signal handlers: ") + std::strerror(errno);
        End();
        return false;
    }
    return true;
}

void CZARN_DemoSignals::End() {
    Unwatch();
    if (m_bInstalled) {
        // Handlers go back before the pipe closes, so none writes to a closed or reused
        // descriptor.
        for (std::size_t i = 0; i < std::size(kForwarded); ++i)
            if (g_abHandled[i]) sigaction(kForwarded[i], &g_previous[i], nullptr);
        sigaction(SIGPIPE, &g_previousPipe, nullptr);
        m_bInstalled = false;
    }
    g_nWriteEnd = -1;
    for (int& fd : m_anPipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

bool CZARN_DemoSignals::Watch(Handler handler) {
    if (m_anPipe[0] < 0) return false;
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
        m_handler = nullptr;
        return false;
    }
    return true;
}

void CZARN_DemoSignals::Unwatch() {
    m_watch.Reset();
    m_handler = nullptr;
}

int CZARN_DemoSignals::TakeEnding() {
    int nEnding = 0;
    if (m_anPipe[0] < 0) return 0;
    unsigned char abSignals[64];
    for (;;) {
        const ssize_t n = read(m_anPipe[0], abSignals, sizeof(abSignals));
        if (n <= 0) break;
        // Keeps reading after a match, which empties the pipe: SIGWINCH, SIGTERM, SIGINT gives
        // SIGTERM and the other two are dropped.
        for (ssize_t i = 0; i < n; ++i)
            if (nEnding == 0 && IsEnding(abSignals[i])) nEnding = abSignals[i];
    }
    return nEnding;
}
