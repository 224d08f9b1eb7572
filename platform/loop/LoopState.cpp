#include "platform/loop/detail/LoopState.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/loop/detail/NoDestroy.h"

namespace zplat::detail {
namespace {

void RetireThread(ThreadState& thread) {
    LoopState& state = State();
    // The watches' handlers and the idle work go after the mutex is released: their captures may do anything.
    std::vector<FdWatch> watches;
    std::vector<std::shared_ptr<IdleWorkEntry>> idleWork;
    idleWork.swap(thread.idleWork);
    std::lock_guard<std::mutex> lock(state.mutex);
    // Nobody will ever handle what waits here: senders get 0, the rest is dropped. The thread's
    // windows stay in the table until their objects go.
    thread.alive = false;
    watches.swap(thread.watches);
    thread.wakeSignal.Close();
    for (SentMessage* message : thread.inbox) CompleteLocked(*message, 0);
    thread.inbox.clear();
    thread.posted.clear();
    thread.timers.clear();
    std::erase(state.threads, &thread);
    std::erase_if(state.mainLoops, [&](const MainLoop& loop) { return loop.thread == &thread; });
}

// Plain thread-locals stay readable after the holder below is destroyed at thread exit.
thread_local ThreadState* t_state = nullptr;
thread_local bool t_retired = false;

struct ThreadHolder {
    std::shared_ptr<ThreadState> state;
    ThreadHolder() = default;
    ThreadHolder(const ThreadHolder&) = delete;
    ThreadHolder& operator=(const ThreadHolder&) = delete;
    ~ThreadHolder() {
        if (state) RetireThread(*state);
        t_state = nullptr;
        t_retired = true;
    }
};
thread_local ThreadHolder t_holder;

}  // namespace

LoopState& State() {
    static NoDestroy<LoopState> state;
    return state.Get();
}

ThreadState& ThisThread() {
    if (t_state != nullptr) return *t_state;
    if (t_retired) {
        std::fputs("zarn platform: the message loop was used on a thread after its end\n", stderr);
        std::abort();
    }
    auto thread = std::make_shared<ThreadState>();
    {
        LoopState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        state.threads.push_back(thread.get());
    }
    t_holder.state = thread;
    t_state = thread.get();
    return *t_state;
}

std::shared_ptr<ThreadState> ThisThreadShared() {
    ThisThread();
    return t_holder.state;
}

ThreadState* ThisThreadIfAny() {
    return t_state;
}

WindowRecord* FindWindowLocked(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    auto& windows = State().windows;
    auto it = windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    return it == windows.end() ? nullptr : &it->second;
}

void WakeLocked(ThreadState& thread) {
    ++thread.wakeCount;
    if (thread.waiting) thread.wake.notify_all();
    if (thread.polling) thread.wakeSignal.Signal();
}

void CompleteLocked(SentMessage& message, LRESULT result) {
    message.result = result;
    message.done = true;
    WakeLocked(*message.sender);
}

void NotifyTimeMoved() {
    // Always under the mutex: a loop reads the clock and starts its wait in one hold of it, so
    // a move lands either before that look (which then sees the new time) or after the wait
    // began (which this wakes). Skipping the lock when nobody seemed to wait lost wake-ups.
    LoopState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    for (ThreadState* thread : state.threads) WakeLocked(*thread);
}

}  // namespace zplat::detail
