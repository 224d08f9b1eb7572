// The message loop: how and when windows receive what is sent, posted and timed.
//
// Threads. Windows, timers and registered messages are process-wide. Each thread that creates
// windows has its own queue of posted messages and an inbox of messages sent to its windows from
// other threads; a window's messages are only ever handled on its owner thread.
//
// Sending. SendMessageA on the owner thread calls the window procedure at once (nested). From
// another thread it queues the message in the owner's inbox, wakes the owner and waits for the
// result; while it waits, the sender handles what other threads send to its own windows, so two
// threads sending to each other both finish. A window destroyed before its owner handles the
// message gives the sender 0. A message waits in the inbox until the owner runs a loop or pumps.
// Posting queues and returns at once, from any thread, and wakes the owner.
//
// Loops. Loops form a stack on each thread: a modal box runs a nested loop on the same thread and
// clock. Ending a loop sets its flag and wakes its thread; no quit message is queued that another
// loop could take. A nested loop that ends returns to the loop below it, which goes on. Quitting
// (PostQuitMessage, or EndMessageLoop for the loops above the main loop it ends) ends every loop
// it reaches, innermost first: each returns at once, after the dispatch it is in, and the quit
// goes on down until a main loop takes it and returns its code.
//
// A pass. Sent messages first; then the messages posted before the pass began, each after what
// other threads sent meanwhile, so a sender waits only for the message being handled; then the
// watched file descriptors that are ready (FileDescriptorWatch.h); only when no message was
// handled and none is waiting do due timers become WM_TIMER, earliest deadline first and, for
// equal deadlines, in the order they were set. Between two timers, whatever was sent or posted
// meanwhile goes first. A timer that falls due while a pass dispatches waits for the next pass.
// A fired timer's next deadline is the first point of its grid (the last deadline plus whole
// periods) after the time it was dispatched: a late tick shifts no later one, and a timer late
// by several periods fires once, not in a burst. Setting a (window, id) again replaces it with
// the new period from now. A killed timer, or one of a destroyed window, delivers nothing more,
// even when it was already found due in this pass. A timer fires in a nested loop even while its
// own handler is running further down the stack.
//
// Waiting. On a SystemClock, a loop with nothing to do sleeps until its next timer or its own
// deadline, or until a post, a send, an end, a change of timers or clock, or a watched file
// descriptor wakes it; it never spins. A loop looks at its work and the clock and starts to wait
// in one step, so a wake-up between the two is never lost. On a ManualClock, time moves only when
// moved: a loop with nothing to do calls its idle handler if it has one (and, if that changed
// nothing, waits for another thread or a watched fd); without one it moves the clock forward to
// its next timer or its own deadline, whichever comes first (virtual time); with neither it waits
// for another thread to post, send, end it or move the clock, or for a watched fd.
#pragma once

#include <functional>

#include "platform/loop/Clock.h"

namespace zplat {

namespace detail {
struct LoopFrame;
struct ThreadState;
}  // namespace detail

// Handles all that is ready now on the calling thread (sent, posted, due timers), pass after
// pass until nothing is; never waits. True when it handled anything.
bool PumpMessages();

// For tests on a ManualClock: moves the clock to each timer deadline within d in turn, pumping
// at each, then to the start time plus d and pumps once more. Allowed inside a handler, where it
// dispatches nested. Aborts with a message when the current clock is not manual.
void AdvanceTime(ClockDuration d);

// The host's main loop: runs until a quit reaches it (PostQuitMessage or EndMessageLoop) and
// returns the quit's code. A quit pending on the thread makes it return that code at once.
int RunMessageLoop();
// Ends the innermost running main loop of the calling thread, else the most recently started
// one of another thread, and with it every loop running above it on its thread, as a quit does.
// With none running, the next RunMessageLoop of any thread returns code at once.
void EndMessageLoop(int exitCode);

// Runs a loop until done() is true (asked after every pass) or the clock has moved on by
// timeout, or a quit reaches it; returns done(). An empty done never becomes true. Another
// thread that makes done() true must also post or send to this thread, or the loop sleeps on
// until its timeout.
bool RunUntil(const std::function<bool()>& done, ClockDuration timeout);

// How many loops (main, modal, RunUntil) are running on the calling thread.
int LoopDepth();

// A nested loop on the calling thread, as a modal box or dialog runs one.
// The object must outlive its Run.
class ModalLoop {
public:
    ModalLoop() = default;
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    // What Run gives when a quit ended the loop (or was pending when it began).
    static constexpr int kQuitResult = -1;

    // Runs until End and returns End's result. After an End while not running, returns that
    // result at once. A second Run inside a running one returns -1 at once. A quit ends it at
    // once with kQuitResult and goes on to the loop below.
    int Run();
    // From a handler inside the loop or from any other thread; the loop finishes its current
    // dispatch and returns.
    void End(int result);
    bool IsRunning() const;
    // Called whenever the loop runs out of work; tests use it to act as the user would. Set it
    // before Run or from the loop's own thread.
    void SetIdleHandler(std::function<void()> handler);

private:
    std::function<void()> m_idleHandler;
    // Guarded by the loop's lock.
    detail::LoopFrame* m_frame = nullptr;
    detail::ThreadState* m_thread = nullptr;
    bool m_endPending = false;
    int m_pendingResult = 0;
};

}  // namespace zplat

// Quits the calling thread's loops: every running loop of the thread ends, innermost first, and
// the first main loop to end returns nExitCode; the loops below it go on. Until a main loop takes
// it, the quit stays: loops that start meanwhile on the thread return at once.
void PostQuitMessage(int nExitCode);
