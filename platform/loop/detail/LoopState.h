// The process's loop state: the window table, and per thread its posted queue, inbox, timers,
// watched file descriptors and wake-up signals, all guarded by one mutex. Nobody holds that mutex
// while calling a window procedure, a timer procedure, a watch's handler or anything that moves a
// clock.
#pragma once

#include <poll.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/WinTypes.h"
#include "platform/loop/Clock.h"
#include "platform/loop/WindowMessages.h"
#include "platform/loop/detail/WakeSignal.h"

class CWnd;

namespace zplat::detail {

struct ThreadState;

// A message in a thread's posted queue.
struct PostedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::uint64_t seq;  // the order of posting, process-wide
};

// A message sent from another thread. It lives on the sender's stack while the sender waits.
struct SentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    ThreadState* sender;
    LRESULT result = 0;
    bool done = false;
};

// A window timer, kept by the window's owner thread.
struct Timer {
    HWND hwnd;
    UINT_PTR id;
    Duration period;
    TimePoint deadline;
    std::uint64_t order;  // when it was set: equal deadlines fire in this order
    std::uint64_t stamp;  // changes whenever the timer is set or fires
    TIMERPROC proc;
};

// A timer found due in a pass, as it stood then.
struct DueTimer {
    HWND hwnd;
    UINT_PTR id;
    TimePoint deadline;
    std::uint64_t order;
    std::uint64_t stamp;
};

// A file descriptor a thread watches; its handler runs in the thread's passes when it is ready.
struct FdWatch {
    std::uint64_t id;
    int fd;
    short events;
    // Shared, so that a handler that ends its own watch runs to its end.
    std::shared_ptr<const std::function<void(int, short)>> handler;
    bool running = false;  // its handler is on the thread's stack; it does not fire re-entrantly
};

// What a pass, or a wait, of one nesting level works through: kept per level for their capacity,
// so that a pass allocates nothing once warmed up.
struct PassLists {
    std::vector<DueTimer> due;
    std::vector<pollfd> fds;
    std::vector<std::uint64_t> watchIds;  // the watch of each of fds (0 for the wake signal)
};

// One running loop; ending it sets ended and wakes its thread.
struct LoopFrame {
    std::atomic<bool> ended{false};
    int result = 0;         // written under the mutex before ended is set
    bool byQuit = false;    // ended by a quit of the thread's loops (guarded by the mutex)
    bool isMain = false;    // a RunMessageLoop, which takes the quit
    std::size_t level = 0;  // its place on the thread's stack of loops, 0 at the bottom
};

// A message the thread is handling now, for Default().
struct CurrentMessage {
    CWnd* wnd;
    HWND hwnd;  // the window as it was when the message came; the handler may destroy it
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A piece of a thread's idle work (IdleWork.h).
struct IdleWorkEntry {
    std::uint64_t id = 0;
    std::function<void()> work;
    bool running = false;  // on the thread's stack: not called again until it returns
    bool removed = false;  // dropped once no call of the thread's idle work runs
};

// What the loop keeps per thread: its queues, its windows' timers and how to wake it.
struct ThreadState {
    // Guarded by the mutex.
    bool alive = true;     // false once the thread has ended
    bool waiting = false;  // blocked on wake
    bool polling = false;  // blocked in poll() on wakeSignal and the watched fds
    std::uint64_t wakeCount = 0;
    std::condition_variable wake;
    WakeSignal wakeSignal;  // opened with the thread's first watch
    std::vector<FdWatch> watches;
    std::deque<PostedMessage> posted;
    std::deque<SentMessage*> inbox;
    std::vector<Timer> timers;      // of the windows this thread owns
    std::vector<LoopFrame*> loops;  // the running loops, innermost last
    // A quit that no main loop has taken yet: every loop from quitLevel up ends, and so does
    // every loop that starts there, until a main loop takes it.
    std::optional<int> quitCode;
    std::size_t quitLevel = 0;

    // Touched only by the thread itself.
    int loopDepth = 0;
    std::deque<PassLists> passLists;  // one per nesting level
    std::size_t passDepth = 0;
    std::vector<CurrentMessage> currentMessages;           // innermost last
    std::vector<std::shared_ptr<IdleWorkEntry>> idleWork;  // in the order added
    int idleWorkDepth = 0;                                 // calls of the idle work running
};

// What a window is apart from its object: its place, styles, control id and text. They stay with
// the window whichever object handles its messages.
struct WindowAttributes {
    RECT rect{0, 0, 0, 0};  // in the parent's client area (a top-level window: on the screen), pixels
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT id = 0;
    std::string text;
};

// A window of the table: its object, its owner thread and its place in the window tree.
struct WindowRecord {
    CWnd* wnd;  // null once the object is gone while destruction runs
    std::shared_ptr<ThreadState> owner;
    HWND parent;
    std::vector<HWND> children;  // in creation order
    bool destroying = false;
    WindowAttributes attributes;
};

// A running RunMessageLoop, so that EndMessageLoop can find it from any thread.
struct MainLoop {
    ThreadState* thread;
    LoopFrame* frame;
};

// Everything the process shares, under one mutex.
struct LoopState {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, WindowRecord> windows;
    std::uintptr_t lastHandle = 0x10000;
    std::vector<ThreadState*> threads;
    std::vector<MainLoop> mainLoops;  // running RunMessageLoop calls, oldest first
    std::optional<int> pendingEnd;
    std::uint64_t nextPostSeq = 0;
    std::uint64_t nextTimerOrder = 0;
    std::uint64_t nextTimerStamp = 0;
    std::uint64_t nextWatchId = 1;
};

LoopState& State();

// The calling thread's state, created on first use.
ThreadState& ThisThread();
std::shared_ptr<ThreadState> ThisThreadShared();
// The calling thread's state, or null when it has none (yet, or any more).
ThreadState* ThisThreadIfAny();

// The mutex is held for the functions named ...Locked.
WindowRecord* FindWindowLocked(HWND hwnd);
// Makes the thread look at its queues and timers again.
void WakeLocked(ThreadState& thread);
// Completes a sent message and wakes its sender.
void CompleteLocked(SentMessage& message, LRESULT result);

// Blocks on the thread's wake signal until woken(), optionally no longer than until deadline
// (a steady-clock time).
template <class Predicate>
void BlockLocked(std::unique_lock<std::mutex>& lock, ThreadState& thread, Predicate woken,
                 std::optional<TimePoint> deadline = std::nullopt) {
    thread.waiting = true;
    if (deadline)
        thread.wake.wait_until(lock, *deadline, woken);
    else
        thread.wake.wait(lock, woken);
    thread.waiting = false;
}

// Wakes every waiting thread: the clock moved or another clock became current. Takes the mutex,
// so the caller must not hold it.
void NotifyTimeMoved();

}  // namespace zplat::detail
