// FileSizeSignalScope: while one lives on a thread, a write of that thread past the process's
// file-size limit (RLIMIT_FSIZE) fails with EFBIG, which the writer handles as it handles a full
// disk, instead of ending the whole process with SIGXFSZ. The host's own disposition of SIGXFSZ
// is left as it is: the signal is only blocked on this thread for the scope's life, and a
// SIGXFSZ that became pending during it is taken away before the old mask comes back. (A SIGXFSZ
// that another process sends during the scope, while every thread blocks it, is taken as well:
// the signal means nothing but the limit, so nothing of the host's is lost by that.)
#pragma once

#include <signal.h>

namespace zplat {

class FileSizeSignalScope {
public:
    FileSizeSignalScope() noexcept;
    ~FileSizeSignalScope();
    FileSizeSignalScope(const FileSizeSignalScope&) = delete;
    FileSizeSignalScope& operator=(const FileSizeSignalScope&) = delete;

private:
    sigset_t m_oldMask{};
    bool m_bMasked = false;
    // A SIGXFSZ that was already pending when the scope began is the host's: it is left alone.
    bool m_bPendingBefore = false;
};

// Takes away a SIGXFSZ pending on this thread or the process. For a thread that keeps the
// signal blocked for its whole life (a writer thread of its own), after a write failed with
// EFBIG.
void DiscardPendingFileSizeSignal() noexcept;

}  // namespace zplat
