// The message loop: how and when windows receive what is sent, posted and timed. These are the
// loop's rules, stated here and nowhere else; docs/loop.md gives the reasons for them.
//
// Threads. Windows, timers and registered messages are process-wide. Each thread that creates
// windows owns them and has its own queue of posted messages and an inbox of messages sent to its
// windows from other threads; a window's messages are only ever handled on its owner thread. The
// loop's lock is never held while a window procedure, a timer procedure or an idle handler runs,
// so every handler may re-enter the loop: send, post, pump, run a nested loop.
//
// Sending. SendMessageA on the owner thread calls the window procedure at once (nested). From
// another thread it queues the message in the owner's inbox, wakes the owner and waits for the
// result; while it waits, the sender handles what other threads send to its own windows (no
// posted messages, no file descriptors), so two threads sending to each other both finish. The
// message waits in the inbox until the owner runs a loop or pumps. The sender gets 0 when the
// window is destroyed, or its owner thread ends, before the owner handles the message. Posting
// queues and returns at once, from any thread, and wakes the owner; a thread's full queue refuses
// the post (kPostedMessageLimit, WindowFunctions.h).
//
// Loops. Loops form a stack on each thread (RunMessageLoop, ModalLoop::Run, RunUntil), all on the
// same thread and clock: a modal box runs a nested loop. Ending a loop sets its flag and wakes its
// thread; no quit message is queued that another loop could take. A loop that ends finishes the
// dispatch it is in and returns to the loop below it, which goes on with what is still queued.
// Quitting (PostQuitMessage, or EndMessageLoop for the loops above the main loop it ends) ends
// every loop it reaches, innermost first: each returns at once, after the dispatch it is in, and
// the quit goes on down until a main loop takes it and returns its code. What is still queued
// stays queued for whichever loop runs next.
//
// A pass. First the messages other threads sent. Then the messages posted before the pass began,
// in the order posted, each after what other threads sent meanwhile, so a sender waits only for
// the message being handled; a message posted during the pass waits for the next one. Then the
// watched file descriptors that are ready, each handler once, each after what was sent meanwhile
// (FileDescriptorWatch.h). Only when no message was handled and none waits do due timers become
// WM_TIMER (or calls of their TIMERPROC), earliest deadline first and, for equal deadlines, in the
// order they were set. Between two timers, whatever was sent or posted meanwhile goes first, and
// the timers not yet fired stay due for the next pass. A loop that has ended stops its pass at
// once.
//
// Timers. A timer's deadlines lie on a grid: the time it was set plus whole periods. When it
// fires, its next deadline is the first point of its grid after the time it was dispatched, to
// the nanosecond: a late tick shifts no later one, and a timer late by several periods fires
// once, not in a burst, skipping the points it missed. A timer that falls due while a pass
// dispatches waits for the next pass. Setting a (window, id) again replaces it: the new period,
// the first deadline a period from now, and it counts as set last among equal deadlines. A killed
// timer, or one of a destroyed window, delivers nothing more, even when it was already found due
// in this pass. A timer fires in a nested loop even while its own handler is running further down
// the stack. Once a thread's first passes have run, a pass with one due timer allocates nothing.
//
// Waiting. On a SystemClock, a loop with nothing to do sleeps until its next timer or its own
// deadline, or until a post, a send, an end, a change of timers or clock, or a watched file
// descriptor wakes it; it never spins. On a ManualClock, time moves only when moved: a loop with
// nothing to do calls its idle handler if it has one (and, if that neither ended the loop, nor
// queued work, nor moved the clock, waits for another thread or a watched fd); without one it
// moves the clock forward to its next timer or its own deadline, whichever comes first (virtual
// time); with neither it waits for another thread to post, send, end it or move the clock, or for
// a watched fd. On either clock the idle handler is called each time the loop runs out of work. A
// loop looks at its work and the clock and starts to wait in one step, so a wake-up or a move of
// the clock between the two is never lost; a move after an idle handler looked at the clock also
// wakes the loop, which calls the handler again.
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
// dispatches nested; a nested call that moves the clock further than the outer one meant leaves
// it there, since the clock never goes back. Aborts with a message when the current clock is not
// manual.
void AdvanceTime(ClockDuration d);

// The host's main loop: runs until a quit reaches it (PostQuitMessage or EndMessageLoop) and
// returns the quit's code. A quit pending on the thread makes it return that code at once.
int RunMessageLoop();
// Ends the innermost running main loop of the calling thread, else the most recently started
// one of another thread, and with it every loop running above it on its thread, as a quit does.
// With none running, the next RunMessageLoop of any thread returns code at once.
void EndMessageLoop(int exitCode);

// Runs a loop until done() is true (asked after every pass, and after the idle work, IdleWork.h)
// or the clock has moved on by timeout, or a quit reaches it; returns done(). An empty done never
// becomes true. Another thread that makes done() true must also post or send to this thread, or
// the loop sleeps on until its timeout.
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
    // dispatch and returns. An End after a quit ended the loop, before Run returned, makes Run
    // return End's result.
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
// it, the quit stays: loops that start meanwhile on the thread return at once. C linkage: hosts
// written in C call it too (zarn/zarn_com.h, with the loop calls of LoopCallsForC.h).
extern "C" void PostQuitMessage(int nExitCode);
