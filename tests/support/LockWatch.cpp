#include "tests/support/LockWatch.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace zarn::test {

bool CallQueuesBehindLock(CRITICAL_SECTION* pcs, const std::function<void()>& call,
                          const std::function<void()>& whileQueued) {
    EnterCriticalSection(pcs);
    std::atomic<bool> bFinished{false};
    std::thread caller([&] {
        call();
        bFinished = true;
    });
    // The caller either queues on the lock or finishes without it; one of the two always comes.
    // The bound only keeps a broken lock from hanging the suite.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!bFinished && zplat::CriticalSectionWaiters(pcs) == 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
    const bool bQueued = !bFinished && zplat::CriticalSectionWaiters(pcs) > 0;
    if (bQueued) whileQueued();
    LeaveCriticalSection(pcs);
    caller.join();
    return bQueued;
}

namespace {

// The armed page; a fault signal handler can only reach it through a global.
struct ArmedPage {
    std::atomic<char*> pBegin{nullptr};
    std::size_t nSize = 0;
    const CRITICAL_SECTION* pcsWatched = nullptr;
    std::atomic<int> nDepth{-1};
    struct sigaction previous {};
};
ArmedPage g_armed;

void OnFault(int nSignal, siginfo_t* pInfo, void* pContext) {
    char* pBegin = g_armed.pBegin.load();
    auto* pAt = static_cast<char*>(pInfo->si_addr);
    if (pBegin != nullptr && pAt >= pBegin && pAt < pBegin + g_armed.nSize) {
        g_armed.nDepth = zplat::CriticalSectionDepth(g_armed.pcsWatched);
        mprotect(pBegin, g_armed.nSize, PROT_READ | PROT_WRITE);  // the touch is retried and goes on
        g_armed.pBegin = nullptr;
        return;
    }
    // Not ours: whoever handled the signal before handles it now.
    const struct sigaction& previous = g_armed.previous;
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(nSignal, pInfo, pContext);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(nSignal);
    } else {
        signal(nSignal, SIG_DFL);
        raise(nSignal);
    }
}

}  // namespace

LockDepthPage::LockDepthPage(const CRITICAL_SECTION* pcsWatched)
    : m_nSize(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
    m_pPage = mmap(nullptr, m_nSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m_pPage == MAP_FAILED) throw std::runtime_error("no page for the lock watch");
    g_armed.pcsWatched = pcsWatched;
    struct sigaction action {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &g_armed.previous);
}

LockDepthPage::~LockDepthPage() {
    g_armed.pBegin = nullptr;
    sigaction(SIGSEGV, &g_armed.previous, nullptr);
    munmap(m_pPage, m_nSize);
}

void LockDepthPage::Arm() {
    g_armed.nSize = m_nSize;
    g_armed.nDepth = -1;
    g_armed.pBegin = static_cast<char*>(m_pPage);
    mprotect(m_pPage, m_nSize, PROT_NONE);
}

bool LockDepthPage::Touched() const {
    return g_armed.nDepth.load() >= 0;
}

int LockDepthPage::DepthAtFirstTouch() const {
    return g_armed.nDepth.load();
}

}  // namespace zarn::test
