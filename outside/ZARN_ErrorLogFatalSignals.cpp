#include "outside/detail/ZARN_ErrorLogFatalSignals.h"

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <mutex>

namespace zarn {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};
constexpr std::size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];

struct Slot {
    std::atomic<bool> bInstalled{false};
    struct sigaction previous {};
};

Slot g_slots[kSignalCount];
std::atomic<FatalSignalFlush> g_pfnFlush{nullptr};
std::mutex g_mutex;  // installation and removal

Slot* SlotOf(int nSignal) noexcept {
    for (std::size_t i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == nSignal) return &g_slots[i];
    return nullptr;
}

void SetDefault(int nSignal) noexcept {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(nSignal, &fallback, nullptr);
}

void PassOn(int nSignal, siginfo_t* pInfo, void* pContext) noexcept {
    const Slot* pSlot = SlotOf(nSignal);
    if (pSlot == nullptr) return;
    const struct sigaction& previous = pSlot->previous;
    const bool bInfo = (previous.sa_flags & SA_SIGINFO) != 0;
    if (!bInfo && previous.sa_handler == SIG_IGN) {
        // A fault the kernel raised recurs on return; ignored, the kernel ends the process then,
        // as it would have without us.
        if (pInfo != nullptr && pInfo->si_code > 0) sigaction(nSignal, &previous, nullptr);
        return;
    }
    if (!bInfo && previous.sa_handler == SIG_DFL) {
        // The signal stays blocked until this handler returns, so raising it again delivers it
        // then, to the default action; a fault would recur on return all the same.
        SetDefault(nSignal);
        raise(nSignal);
        return;
    }
    if ((previous.sa_flags & SA_RESETHAND) != 0) SetDefault(nSignal);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &previous.sa_mask, &before);
    if (bInfo) {
        previous.sa_sigaction(nSignal, pInfo, pContext);
    } else {
        previous.sa_handler(nSignal);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

bool FileSizeSignalPending() noexcept {
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
}

// SIGXFSZ is blocked while the handler runs (its mask), so a flush past the file-size limit
// fails with EFBIG; the signal that write raised is taken away before anything else runs, or a
// handler that lets the process go on would have it end there. Setting a pending signal to be
// ignored discards it, and sigaction is safe here.
void FlushWithoutFileSizeSignal(FatalSignalFlush pfnFlush) noexcept {
    const bool bPendingBefore = FileSizeSignalPending();
    pfnFlush();
    if (bPendingBefore || !FileSizeSignalPending()) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction previous {};
    if (sigaction(SIGXFSZ, &ignore, &previous) == 0) sigaction(SIGXFSZ, &previous, nullptr);
}

void OnFatalSignal(int nSignal, siginfo_t* pInfo, void* pContext) {
    const int nSavedErrno = errno;
    if (const FatalSignalFlush pfnFlush = g_pfnFlush.load()) FlushWithoutFileSizeSignal(pfnFlush);
    PassOn(nSignal, pInfo, pContext);
    errno = nSavedErrno;
}

bool IsOurs(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == &OnFatalSignal;
}

}  // namespace

void InstallFatalSignalFlush(FatalSignalFlush pfnFlush) {
    std::lock_guard lock(g_mutex);
    g_pfnFlush.store(pfnFlush);
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        Slot& slot = g_slots[i];
        if (slot.bInstalled.load()) continue;
        // What is there is kept first, so a signal arriving during the change finds it.
        if (sigaction(kSignals[i], nullptr, &slot.previous) != 0) continue;
        struct sigaction ours {};
        ours.sa_sigaction = &OnFatalSignal;
        ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&ours.sa_mask);
        sigaddset(&ours.sa_mask, SIGXFSZ);
        struct sigaction replaced {};
        if (sigaction(kSignals[i], &ours, &replaced) != 0) continue;
        slot.previous = replaced;
        slot.bInstalled.store(true);
    }
}

void RemoveFatalSignalFlush() {
    std::lock_guard lock(g_mutex);
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        Slot& slot = g_slots[i];
        if (!slot.bInstalled.load()) continue;
        struct sigaction current {};
        if (sigaction(kSignals[i], nullptr, &current) != 0 || !IsOurs(current)) continue;
        if (sigaction(kSignals[i], &slot.previous, nullptr) == 0) slot.bInstalled.store(false);
    }
}

}  // namespace zarn
