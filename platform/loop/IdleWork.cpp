/*
 * Keeps each thread's idle pieces in its own ThreadState, so the list needs no lock; only the id
 * counter is shared, and it is atomic. RemoveIdleWork marks a piece, and marked ones are erased
 * once the outermost RunIdleWork has ended. Until then positions in the list stay put, which the
 * index loop relies on.
 */
#include "platform/loop/IdleWork.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

#include "platform/loop/detail/IdleWorkList.h"

namespace zplat {
namespace {

std::atomic<IdleWorkId> g_nextIdleWorkId{1};

// Drops the removed pieces once no call of the thread's idle work runs any more.
void DropRemoved(detail::ThreadState& thread) {
    // With pieces A, B, C, erasing A during its own call would shift B to index 0, and the loop
    // would go on at index 1 with C.
    if (thread.idleWorkDepth == 0)
        std::erase_if(thread.idleWork,
                      [](const std::shared_ptr<detail::IdleWorkEntry>& entry) { return entry->removed; });
}

}  // namespace

IdleWorkId AddIdleWork(std::function<void()> work) {
    if (!work) return 0;
    detail::ThreadState& thread = detail::ThisThread();
    auto entry = std::make_shared<detail::IdleWorkEntry>();
    entry->id = g_nextIdleWorkId.fetch_add(1);
    entry->work = std::move(work);
    thread.idleWork.push_back(entry);
    return entry->id;
}

bool RemoveIdleWork(IdleWorkId id) {
    detail::ThreadState* thread = detail::ThisThreadIfAny();
    if (id == 0 || thread == nullptr) return false;
    for (const std::shared_ptr<detail::IdleWorkEntry>& entry : thread->idleWork) {
        if (entry->id != id || entry->removed) continue;
        entry->removed = true;
        // May erase the entry that the loop variable refers to, so the function returns without
        // touching the list again.
        DropRemoved(*thread);
        return true;
    }
    return false;
}

IdleWork& IdleWork::operator=(IdleWork&& other) noexcept {
    if (this != &other) {
        Reset();
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void IdleWork::Reset() {
    RemoveIdleWork(std::exchange(m_id, 0));
}

namespace detail {

void RunIdleWork(ThreadState& thread) {
    if (thread.idleWork.empty()) return;
    struct Depth {
        ThreadState& thread;
        explicit Depth(ThreadState& t) : thread(t) { ++thread.idleWorkDepth; }
        ~Depth() {
            --thread.idleWorkDepth;
            DropRemoved(thread);
        }
    } depth(thread);
    // By index: a piece may add others, which then run in this round too.
    for (std::size_t i = 0; i < thread.idleWork.size(); ++i) {
        // A copy, since a piece that adds another may reallocate the vector, and the entry must
        // outlive its call.
        const std::shared_ptr<IdleWorkEntry> entry = thread.idleWork[i];
        if (entry->removed || entry->running) continue;
        struct Running {
            IdleWorkEntry& entry;
            explicit Running(IdleWorkEntry& e) : entry(e) { entry.running = true; }
            ~Running() { entry.running = false; }
        } running(*entry);
        entry->work();
    }
}

}  // namespace detail
}  // namespace zplat
