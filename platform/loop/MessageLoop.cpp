/*
 * Runs a thread's nested loops on one engine: an entry point pushes a frame that is a local of its
 * own, lets RunLoop repeat passes, idle work and waits until it is done, then pops the frame and
 * turns it into a return value. Ending a loop marks its frame and wakes its thread. Frames,
 * pending ends and the list of main loops share one mutex, which is released while handlers run.
 */
#include "platform/loop/MessageLoop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/loop/detail/IdleWorkList.h"
#include "platform/loop/detail/LoopStack.h"
#include "platform/loop/detail/LoopState.h"
#include "platform/loop/detail/MessagePass.h"
#include "platform/loop/detail/TimerTable.h"

namespace zplat {
namespace {

using detail::LoopFrame;
using detail::State;
using detail::ThreadState;

class DepthScope {
public:
    explicit DepthScope(ThreadState& thread) : m_thread(thread) { ++m_thread.loopDepth; }
    ~DepthScope() { --m_thread.loopDepth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    ThreadState& m_thread;
};

// The loop that every entry point runs: passes until the frame ends, done() holds or the
// deadline has passed, waiting whenever a pass found nothing to do.
void RunLoop(ThreadState& thread, const LoopFrame& frame, const std::function<bool()>* done,
             std::optional<TimePoint> deadline, const std::function<void()>* idleHandler) {
    DepthScope depth(thread);
    for (;;) {
        const bool handled = detail::RunPass(thread, &frame);
        if (frame.ended.load()) return;
        if (done != nullptr && *done && (*done)()) return;
        // The deadline is tested after a pass, so a timeout of 0 still handles one pass of ready
        // messages before the loop gives up, though it never gets to the idle work.
        if (deadline && CurrentClock().Now() >= *deadline) return;
        if (handled) continue;
        detail::RunIdleWork(thread);
        if (frame.ended.load()) return;
        if (done != nullptr && *done && (*done)()) return;
        // What the idle work queued is handled before the idle handler is asked.
        if (detail::HasQueuedMessages(thread)) continue;

        // Without an idle handler the wait may push a ManualClock on to the next deadline; with
        // one, time is the handler's to move.
        bool mayMoveClock = true;
        std::optional<TimePoint> idleSince;
        if (idleHandler != nullptr && *idleHandler) {
            Clock& clock = CurrentClock();
            const TimePoint before = clock.Now();
            const std::function<void()> handler = *idleHandler;  // it may replace itself
            handler();
            if (frame.ended.load()) return;
            // With another clock installed the time taken above means nothing, so the loop starts
            // over. Only addresses are compared, in case the handler destroyed the old clock.
            if (&CurrentClock() != &clock) continue;
            // The idle handler stands in for moving the clock; if it changed nothing, only
            // another thread can, and any move from the time it saw ends the wait.
            if (clock.IsManual()) {
                if (clock.Now() != before) continue;
                // If the handler ran at time 100 and another thread moves the clock to 105 right
                // after this check, WaitForWork finds 105 instead of 100 and returns, so the
                // handler is asked again.
                idleSince = before;
            }
            mayMoveClock = false;
        }
        detail::WaitForWork(thread, frame, deadline, mayMoveClock, idleSince);
    }
}

// Takes a loop's frame off its thread's stack when the loop returns, by any way; a main loop
// also leaves the list through which EndMessageLoop finds it.
class FrameScope {
public:
    FrameScope(ThreadState& thread, LoopFrame& frame) : m_thread(thread), m_frame(frame) {}
    ~FrameScope() {
        std::lock_guard<std::mutex> lock(State().mutex);
        detail::PopLoopLocked(m_thread, m_frame);
        if (m_frame.isMain)
            std::erase_if(State().mainLoops,
                          [&](const detail::MainLoop& loop) { return loop.frame == &m_frame; });
    }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    ThreadState& m_thread;
    LoopFrame& m_frame;
};

ManualClock& RequireManualClock(const char* caller) {
    auto* manual = dynamic_cast<ManualClock*>(&CurrentClock());
    if (manual == nullptr) {
        std::fprintf(stderr, "zarn platform: %s needs a ManualClock as the current clock\n", caller);
        std::abort();
    }
    return *manual;
}

std::optional<TimePoint> EarliestDeadline(const ThreadState& thread) {
    std::lock_guard<std::mutex> lock(State().mutex);
    return detail::EarliestDeadlineLocked(thread);
}

}  // namespace

// The null frame means that no loop's end cuts these passes short: when a handler ends an
// enclosing loop, everything else that is ready is still handled before that loop can return.
bool PumpMessages() {
    ThreadState& thread = detail::ThisThread();
    bool handled = false;
    for (;;) {
        while (detail::RunPass(thread, nullptr)) handled = true;
        detail::RunIdleWork(thread);
        // What the idle work queued is ready now too.
        if (!detail::RunPass(thread, nullptr)) return handled;
        handled = true;
    }
}

void AdvanceTime(ClockDuration d) {
    ManualClock& clock = RequireManualClock("AdvanceTime");
    ThreadState& thread = detail::ThisThread();
    // Fixed before pumping, so a handler that moves the clock does not stretch the span. From time
    // 0 with d = 25 and a timer of period 10, the clock stops at 10, 20 and 25.
    const TimePoint end = clock.Now() + d;
    PumpMessages();
    for (;;) {
        const std::optional<TimePoint> next = EarliestDeadline(thread);
        if (!next || *next > end) break;
        clock.AdvanceTo(*next);
        // A timer stays due only when nothing could fire it (its window has no object any more).
        if (!PumpMessages() && *next <= clock.Now() && EarliestDeadline(thread) == next) break;
    }
    clock.AdvanceTo(end);
    PumpMessages();
}

int RunMessageLoop() {
    ThreadState& thread = detail::ThisThread();
    detail::LoopState& state = State();
    LoopFrame frame;
    frame.isMain = true;
    {
        // Looking for a pending end and registering the frame share one hold of the mutex, so an
        // EndMessageLoop from another thread either finds this loop or leaves its code here; none
        // slips between.
        std::lock_guard<std::mutex> lock(state.mutex);
        if (detail::QuitPendingLocked(thread)) return detail::TakeQuitLocked(thread);
        if (state.pendingEnd) {
            const int code = *state.pendingEnd;
            state.pendingEnd.reset();
            return code;
        }
        detail::PushLoopLocked(thread, frame);
        state.mainLoops.push_back({&thread, &frame});
    }
    {
        const FrameScope scope(thread, frame);
        RunLoop(thread, frame, nullptr, std::nullopt, nullptr);
    }
    std::lock_guard<std::mutex> lock(state.mutex);
    return frame.byQuit ? detail::TakeQuitLocked(thread) : frame.result;
}

void EndMessageLoop(int exitCode) {
    const ThreadState* self = detail::ThisThreadIfAny();
    detail::LoopState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // A main loop that has ended but not yet returned is passed over, so a second call reaches the
    // next one out.
    auto running = [](const detail::MainLoop& loop) { return !loop.frame->ended.load(); };
    auto& loops = state.mainLoops;
    auto target = std::find_if(loops.rbegin(), loops.rend(), [&](const detail::MainLoop& loop) {
        return loop.thread == self && running(loop);
    });
    if (target == loops.rend()) target = std::find_if(loops.rbegin(), loops.rend(), running);
    if (target == loops.rend()) {
        state.pendingEnd = exitCode;
        return;
    }
    // The loops above it on its thread end first, as a quit ends them.
    detail::QuitLoopsLocked(*target->thread, exitCode, target->frame->level);
}

bool RunUntil(const std::function<bool()>& done, ClockDuration timeout) {
    ThreadState& thread = detail::ThisThread();
    LoopFrame frame;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        // The quit is only looked at, not taken, so it stays for a main loop further down.
        if (detail::QuitPendingLocked(thread)) return done && done();
        detail::PushLoopLocked(thread, frame);
    }
    {
        const FrameScope scope(thread, frame);
        RunLoop(thread, frame, &done, CurrentClock().Now() + timeout, nullptr);
    }
    return done && done();
}

int LoopDepth() {
    return detail::ThisThread().loopDepth;
}

int ModalLoop::Run() {
    ThreadState& thread = detail::ThisThread();
    detail::LoopState& state = State();
    LoopFrame frame;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (m_frame != nullptr) return -1;
        // Tested before the quit, so after End(5) a Run returns 5 even while a quit is pending;
        // the stored result serves one Run.
        if (m_endPending) {
            m_endPending = false;
            return m_pendingResult;
        }
        if (detail::QuitPendingLocked(thread)) return kQuitResult;
        detail::PushLoopLocked(thread, frame);
        m_frame = &frame;
        m_thread = &thread;
    }
    // The frame is a local of Run, so End must lose its pointer to it before Run returns or
    // unwinds.
    struct Unregister {
        ModalLoop& loop;
        ~Unregister() {
            std::lock_guard<std::mutex> lock(State().mutex);
            detail::PopLoopLocked(*loop.m_thread, *loop.m_frame);
            loop.m_frame = nullptr;
            loop.m_thread = nullptr;
        }
    };
    {
        Unregister unregister{*this};
        RunLoop(thread, frame, nullptr, std::nullopt, &m_idleHandler);
    }
    std::lock_guard<std::mutex> lock(state.mutex);
    return frame.byQuit ? kQuitResult : frame.result;
}

void ModalLoop::End(int result) {
    std::lock_guard<std::mutex> lock(State().mutex);
    if (m_frame == nullptr) {
        m_endPending = true;
        m_pendingResult = result;
        return;
    }
    m_frame->result = result;
    m_frame->byQuit = false;
    // The loop may see this at once, but Run needs the mutex to clear m_thread, so the wake below
    // still has its thread.
    m_frame->ended.store(true);
    detail::WakeLocked(*m_thread);
}

bool ModalLoop::IsRunning() const {
    std::lock_guard<std::mutex> lock(State().mutex);
    return m_frame != nullptr;
}

void ModalLoop::SetIdleHandler(std::function<void()> handler) {
    m_idleHandler = std::move(handler);
}

}  // namespace zplat

// Nothing unwinds here: the calling handler carries on, and the loops notice the quit once it
// returns.
void PostQuitMessage(int nExitCode) {
    zplat::detail::ThreadState& thread = zplat::detail::ThisThread();
    std::lock_guard<std::mutex> lock(zplat::detail::State().mutex);
    zplat::detail::QuitLoopsLocked(thread, nExitCode, 0);
}
