#include "host/ZARN_DemoStandardStreams.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "host/CZARN_DemoSignals.h"
#include "platform/files/FileSizeSignalScope.h"

namespace {

constexpr int kCannotWrite = 1;
constexpr int kSignalBase = 128;
// A pipe that polls writable takes at least this much without blocking.
constexpr std::size_t kChunk = PIPE_BUF;

std::string Reason(int nError) {
    if (nError == EBADF) return "standard output is closed";
    return std::strerror(nError);
}

}  // namespace

void ZARN_DemoKeepStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is fd itself: those below it are open by now.
        const int nOpened = open("/dev/null", fd == STDERR_FILENO ? O_WRONLY : O_RDONLY);
        if (nOpened >= 0 && nOpened != fd) close(nOpened);
    }
}

int ZARN_DemoWriteStandardOutput(std::string_view text, int nStatus, CZARN_DemoSignals* pSignals,
                                 std::ostream& err) {
    const auto failed = [&err, nStatus](const std::string& strReason) {
        err << "zarn-demo: cannot write to standard output: " << strReason << '\n';
        return nStatus != 0 ? nStatus : kCannotWrite;
    };
    if (std::fflush(stdout) != 0) return failed(Reason(errno));
    if (pSignals != nullptr) pSignals->TakeEnding();  // the run was over before these came
    // A file past the process's file-size limit (ulimit -f) fails the write with EFBIG.
    const zplat::FileSizeSignalScope fileSizeScope;
    while (!text.empty()) {
        pollfd afds[2] = {{STDOUT_FILENO, POLLOUT, 0}, {pSignals ? pSignals->WaitingFd() : -1, POLLIN, 0}};
        if (poll(afds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return failed(Reason(errno));
        }
        if (afds[1].revents & POLLIN) {
            if (const int nSignal = pSignals->TakeEnding()) {
                err << "zarn-demo: ended by SIG" << sigabbrev_np(nSignal)
                    << " before standard output was written whole\n";
                return kSignalBase + nSignal;
            }
        }
        if (afds[0].revents & POLLNVAL) return failed(Reason(EBADF));
        if (afds[0].revents == 0) continue;
        const ssize_t n = write(STDOUT_FILENO, text.data(), std::min(text.size(), kChunk));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return failed(Reason(errno));
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return nStatus;
}
