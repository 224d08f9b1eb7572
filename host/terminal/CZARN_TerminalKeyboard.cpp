/*
 * Turns the bytes of a descriptor into keys. Begin makes it non-blocking and watches it, OnReady
 * reads until nothing is left and passes each decoded key on, and End undoes both.
 */
#include "host/terminal/CZARN_TerminalKeyboard.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

CZARN_TerminalKeyboard::~CZARN_TerminalKeyboard() {
    End();
}

bool CZARN_TerminalKeyboard::Begin(int fd, KeyHandler onKey, EndHandler onEnd) {
    End();
    m_nFlagsBefore = fcntl(fd, F_GETFL);
    if (m_nFlagsBefore < 0) return false;
    // Standard input's open file is shared with the shell: its mode is given back at the end.
    if (fcntl(fd, F_SETFL, m_nFlagsBefore | O_NONBLOCK) != 0) return false;
    m_fd = fd;
    m_onKey = std::move(onKey);
    m_onEnd = std::move(onEnd);
    m_watch =
        zplat::FileDescriptorWatch(fd, POLLIN, [this](int nFd, short revents) { OnReady(nFd, revents); });
    if (!m_watch.IsWatching()) {
        End();
        return false;
    }
    return true;
}

void CZARN_TerminalKeyboard::End() {
    m_watch.Reset();
    // The -1 values mark what was never taken, so End may run twice or before Begin.
    if (m_fd >= 0 && m_nFlagsBefore >= 0) fcntl(m_fd, F_SETFL, m_nFlagsBefore);
    m_fd = -1;
    m_nFlagsBefore = -1;
    m_onKey = nullptr;
    m_onEnd = nullptr;
}

void CZARN_TerminalKeyboard::OnReady(int fd, short revents) {
    char abBytes[256];
    // A hang-up with POLLIN still set is not the end yet: the remaining bytes are read first.
    bool bEnded = (revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 && (revents & POLLIN) == 0;
    while (!bEnded) {
        const ssize_t n = read(fd, abBytes, sizeof(abBytes));
        if (n > 0) {
            for (const ZARN_TerminalKey& key :
                 m_decoder.Feed(std::string_view(abBytes, static_cast<std::size_t>(n))))
                if (m_onKey) m_onKey(key);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Nothing more now (EAGAIN), or the end of input (0), or a failed terminal.
        bEnded = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    if (!bEnded) return;
    // Stopped before the handler is told, since an ended descriptor stays ready and would fire
    // again.
    m_watch.Reset();
    if (m_onEnd) m_onEnd();
}
