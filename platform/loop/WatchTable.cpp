#include "platform/loop/detail/WatchTable.h"

#include <cerrno>

#include "platform/loop/detail/PassListsLease.h"
#include "platform/loop/detail/SentMessages.h"

namespace zplat::detail {
namespace {

FdWatch* FindWatch(ThreadState& thread, std::uint64_t id) {
    for (FdWatch& watch : thread.watches)
        if (watch.id == id) return &watch;
    return nullptr;
}

// An fd that can give nothing more: closed, or hung up or failed with nothing left to read. Its
// watch goes after this report, or the loop would find it ready in every pass for ever.
bool IsDead(short revents) {
    if ((revents & POLLNVAL) != 0) return true;
    return (revents & (POLLHUP | POLLERR)) != 0 && (revents & POLLIN) == 0;
}

// Calls the watch's handler for revents, unless the watch went or its handler is running further
// down the stack; true when it called it.
bool CallWatch(ThreadState& thread, std::uint64_t id, short revents) {
    LoopState& state = State();
    std::shared_ptr<const WatchHandler> handler;  // outlives the guard below, so goes unlocked
    int fd = -1;
    const bool dead = IsDead(revents);
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        FdWatch* watch = FindWatch(thread, id);
        if (watch == nullptr || watch->running) return false;
        fd = watch->fd;
        handler = dead ? RemoveWatchLocked(id) : watch->handler;
        if (!dead) watch->running = true;
    }
    struct Finished {
        ThreadState& thread;
        std::uint64_t id;
        bool dead;
        ~Finished() {
            if (dead) return;
            std::lock_guard<std::mutex> lock(State().mutex);
            if (FdWatch* watch = FindWatch(thread, id)) watch->running = false;
        }
    } finished{thread, id, dead};
    (*handler)(fd, revents);
    return true;
}

}  // namespace

std::uint64_t AddWatchLocked(ThreadState& thread, int fd, short events, WatchHandler handler) {
    if (!thread.wakeSignal.Open()) return 0;
    const std::uint64_t id = State().nextWatchId++;
    thread.watches.push_back(
        {id, fd, events, std::make_shared<const WatchHandler>(std::move(handler)), false});
    return id;
}

std::shared_ptr<const WatchHandler> RemoveWatchLocked(std::uint64_t id) {
    for (ThreadState* thread : State().threads) {
        FdWatch* watch = FindWatch(*thread, id);
        if (watch == nullptr) continue;
        std::shared_ptr<const WatchHandler> handler = std::move(watch->handler);
        thread->watches.erase(thread->watches.begin() + (watch - thread->watches.data()));
        // A loop asleep in poll() on the fd must let it go: its owner may close it next.
        WakeLocked(*thread);
        return handler;
    }
    return nullptr;
}

bool HasWatchLocked(std::uint64_t id) {
    for (ThreadState* thread : State().threads)
        if (FindWatch(*thread, id) != nullptr) return true;
    return false;
}

void CollectWatchesLocked(const ThreadState& thread, std::vector<pollfd>& fds,
                          std::vector<std::uint64_t>& ids) {
    for (const FdWatch& watch : thread.watches) {
        if (watch.running) continue;
        fds.push_back({watch.fd, watch.events, 0});
        ids.push_back(watch.id);
    }
}

bool HandleReadyWatches(ThreadState& thread, const LoopFrame* frame) {
    LoopState& state = State();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (thread.watches.empty()) return false;
    }
    PassListsLease lease(thread);
    std::vector<pollfd>& fds = lease.Get().fds;
    std::vector<std::uint64_t>& ids = lease.Get().watchIds;
    fds.clear();
    ids.clear();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        CollectWatchesLocked(thread, fds, ids);
    }
    if (fds.empty()) return false;
    int ready = -1;
    do {
        ready = poll(fds.data(), fds.size(), 0);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return false;

    auto ended = [&] { return frame != nullptr && frame->ended.load(); };
    bool handled = false;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        // A sender waits for no more than the handler that runs when its message arrives.
        if (HandleSentMessages(thread)) handled = true;
        if (ended()) return handled;
        if (CallWatch(thread, ids[i], fds[i].revents)) handled = true;
        if (ended()) return handled;
    }
    return handled;
}

}  // namespace zplat::detail
