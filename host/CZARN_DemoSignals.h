// CZARN_DemoSignals: the signals that end the demo host (SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// SIGUSR1, SIGUSR2, SIGALRM), and a resize (SIGWINCH), in both of its modes. Their handler only
// writes the signal's number into a self-pipe; a run watches the pipe in its loop and, outside
// any signal handler, ends through the main frame's WM_CLOSE. So the process still ends the
// ordinary way: the terminal put back, the report (or the terminal's last line) written, the
// control released and the error log written out at exit. A signal the process was started with
// ignored (as nohup ignores SIGHUP) stays ignored. SIGPIPE is ignored: a write to a pipe nobody
// reads fails with EPIPE instead, and the writer says so.
#pragma once

#include <csignal>
#include <functional>
#include <string>

#include "platform/loop/FileDescriptorWatch.h"

class CZARN_DemoSignals {
public:
    using Handler = std::function<void(int nSignal)>;

    static constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};
    static bool IsEnding(int nSignal);

    CZARN_DemoSignals() = default;
    // Puts the handlers there were back and closes the pipe.
    ~CZARN_DemoSignals();
    CZARN_DemoSignals(const CZARN_DemoSignals&) = delete;
    CZARN_DemoSignals& operator=(const CZARN_DemoSignals&) = delete;

    // Makes the pipe and installs the handlers (one object at a time in a process). False, with
    // the reason, when either cannot be had; nothing stays then.
    bool Begin(std::string& strError);
    void End();

    // Calls handler in the calling thread's loops for each signal that came, in order, those
    // that came since Begin first. False when the pipe cannot be watched.
    bool Watch(Handler handler);
    void Unwatch();

    // The pipe's read end, readable while a signal waits in it: for a wait of one's own.
    int WaitingFd() const { return m_anPipe[0]; }
    // Takes every signal waiting in the pipe; the first of them that ends the process, or 0.
    int TakeEnding();

private:
    int m_anPipe[2] = {-1, -1};
    Handler m_handler;
    zplat::FileDescriptorWatch m_watch;
    bool m_bInstalled = false;
};
