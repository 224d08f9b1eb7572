// What a test runs in a child process because it would change the whole test process (its
// limits, its user, its signal mask, an exec), and the limits and signal checks such a child
// needs.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

namespace zarn_test {

// How a child process ended and what it wrote.
struct ChildRun {
    int nExit = -1;   // its exit code; -1 when it did not end normally
    int nSignal = 0;  // the signal that ended it, if one did
    std::string strOutput;
};

// Runs body in a child process: body writes to the descriptor it is given, and its result is the
// exit code. The parent reads everything written, then waits for the child.
inline ChildRun RunInChild(const std::function<int(int nOutput)>& body) {
    ChildRun run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    std::fflush(nullptr);  // or the child could write the parent's pending output again
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        _exit(body(fds[1]));
    }
    close(fds[1]);
    char buffer[4096];
    for (ssize_t n = 0; child > 0 && (n = read(fds[0], buffer, sizeof(buffer))) != 0;) {
        if (n > 0)
            run.strOutput.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return run;
    if (WIFEXITED(status)) run.nExit = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.nSignal = WTERMSIG(status);
    return run;
}

// The same for a body that writes nothing: the child's exit code, -1 when it did not end
// normally.
inline int RunInChild(const std::function<int()>& body) {
    return RunInChild([&](int) { return body(); }).nExit;
}

// In a child: SIGXFSZ back at its default action, which ends the process it is raised in, and
// files may grow to nBytes from now on. 0, or -1 when the limit could not be set.
inline int LimitFileSize(rlim_t nBytes) {
    signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return -1;
    limit.rlim_cur = nBytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? 0 : -1;
}

// Whether nSignal is pending for this thread or the process.
inline bool SignalPending(int nSignal) {
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, nSignal) == 1;
}

// Whether this thread blocks nSignal.
inline bool SignalBlocked(int nSignal) {
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    return sigismember(&mask, nSignal) == 1;
}

}  // namespace zarn_test
