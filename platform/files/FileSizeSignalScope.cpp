#include "platform/files/FileSizeSignalScope.h"

#include <pthread.h>
#include <time.h>

#include <cerrno>

namespace zplat {

namespace {

sigset_t FileSizeSignalSet() noexcept {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGXFSZ);
    return set;
}

bool FileSizeSignalPending() noexcept {
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
}

}  // namespace

FileSizeSignalScope::FileSizeSignalScope() noexcept {
    const sigset_t set = FileSizeSignalSet();
    m_bMasked = pthread_sigmask(SIG_BLOCK, &set, &m_oldMask) == 0;
    if (m_bMasked) m_bPendingBefore = FileSizeSignalPending();
}

FileSizeSignalScope::~FileSizeSignalScope() {
    if (!m_bMasked) return;
    if (!m_bPendingBefore) DiscardPendingFileSizeSignal();
    pthread_sigmask(SIG_SETMASK, &m_oldMask, nullptr);
}

void DiscardPendingFileSizeSignal() noexcept {
    // Only a blocked signal can be waited for; sigtimedwait with a zero timeout takes it when it
    // is pending and returns at once when it is not.
    const sigset_t set = FileSizeSignalSet();
    const timespec now{0, 0};
    while (FileSizeSignalPending()) {
        if (sigtimedwait(&set, nullptr, &now) < 0 && errno != EINTR) break;
    }
}

}  // namespace zplat
