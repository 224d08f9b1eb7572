#include "tests/support/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

namespace zarn_test {
namespace {

// A server that does not say it is ready within this time is taken for a broken one.
constexpr int kReadyTimeoutMs = 60'000;

struct Server {
    pid_t pid = -1;
    std::string strName;
    std::string strWhy;
    bool bTried = false;
    std::optional<std::string> oldDisplay;
};

Server& TheServer() {
    static Server server;
    return server;
}

std::string FindProgram(const char* pszName) {
    const char* pszPath = std::getenv("PATH");
    std::string path = pszPath != nullptr ? pszPath : "/usr/bin:/bin";
    std::size_t nStart = 0;
    while (nStart <= path.size()) {
        std::size_t nEnd = path.find(':', nStart);
        if (nEnd == std::string::npos) nEnd = path.size();
        const std::string folder = path.substr(nStart, nEnd - nStart);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + pszName;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        nStart = nEnd + 1;
    }
    return {};
}

// Reads the display number Xvfb writes on the pipe once it listens; empty when it ended first.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        const int n = poll(&ready, 1, kReadyTimeoutMs);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        char ch = 0;
        const ssize_t nRead = read(fd, &ch, 1);
        if (nRead < 0 && errno == EINTR) continue;
        if (nRead <= 0) return {};
        if (ch == '\n') return number;
        number += ch;
    }
}

void Launch(Server& server) {
    const std::string program = FindProgram("Xvfb");
    if (program.empty()) {
        server.strWhy = "Xvfb is not installed (Debian: xvfb)";
        return;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        server.strWhy = "no pipe";
        return;
    }
    // Everything the child needs is made before the fork: after it, only calls that are safe in
    // a copy of a threaded process.
    const std::string displayFd = std::to_string(fds[1]);
    const int nNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t parent = getpid();
    const pid_t pid = nNull < 0 ? -1 : fork();
    if (pid == 0) {
        // The server ends with the test program, also one that a timeout or a signal ended
        // before its tests were over.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        // The write end stays open across the exec; everything the server says goes nowhere.
        fcntl(fds[1], F_SETFD, 0);
        dup2(nNull, 0);
        dup2(nNull, 1);
        dup2(nNull, 2);
        execl(program.c_str(), "Xvfb", "-displayfd", displayFd.c_str(), "-nolisten", "tcp", "-screen", "0",
              "1280x1024x24", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (nNull >= 0) close(nNull);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        server.strWhy = "fork failed";
        return;
    }
    const std::string number = ReadDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        server.strWhy = "Xvfb did not start";
        return;
    }
    server.pid = pid;
    server.strName = ":" + number;
    if (const char* pszOld = std::getenv("DISPLAY")) server.oldDisplay = pszOld;
    setenv("DISPLAY", server.strName.c_str(), 1);
}

// Stops the server once the program's tests are over.
class StopAtTheEnd final : public ::testing::Environment {
public:
    void TearDown() override { XvfbDisplay::Stop(); }
};
[[maybe_unused]] ::testing::Environment* const g_pStopAtTheEnd =
    ::testing::AddGlobalTestEnvironment(new StopAtTheEnd);

}  // namespace

std::string XvfbDisplay::Start(std::string* pWhy) {
    Server& server = TheServer();
    if (!server.bTried) {
        server.bTried = true;
        Launch(server);
    }
    if (pWhy != nullptr) *pWhy = server.strWhy;
    return server.strName;
}

void XvfbDisplay::Stop() {
    Server& server = TheServer();
    if (server.pid <= 0) return;
    kill(server.pid, SIGTERM);
    while (waitpid(server.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    server.pid = -1;
    server.strName.clear();
    server.strWhy = "stopped";
    if (server.oldDisplay)
        setenv("DISPLAY", server.oldDisplay->c_str(), 1);
    else
        unsetenv("DISPLAY");
}

}  // namespace zarn_test
