/*
 * Keeps the thread's nested loops outermost first and applies quits to them by level. A quit at
 * level 1 with three loops ends frames 1 and 2 and leaves frame 0 alone. The caller holds the loop
 * mutex.
 */
#include "platform/loop/detail/LoopStack.h"

#include <algorithm>

namespace zplat::detail {

void PushLoopLocked(ThreadState& thread, LoopFrame& frame) {
    frame.level = thread.loops.size();
    thread.loops.push_back(&frame);
}

void PopLoopLocked(ThreadState& thread, const LoopFrame& frame) {
    std::erase(thread.loops, &frame);
}

void QuitLoopsLocked(ThreadState& thread, int code, std::size_t level) {
    // A pending quit at level 1 followed by one at level 2 stays at 1 but takes the new code.
    if (thread.quitCode) level = std::min(level, thread.quitLevel);
    thread.quitCode = code;
    thread.quitLevel = level;
    for (std::size_t i = level; i < thread.loops.size(); ++i) {
        LoopFrame& frame = *thread.loops[i];
        if (frame.ended.load()) continue;  // it is ending on its own already
        frame.byQuit = true;
        frame.ended.store(true);
    }
    WakeLocked(thread);
}

bool QuitPendingLocked(const ThreadState& thread) {
    return thread.quitCode && thread.quitLevel <= thread.loops.size();
}

int TakeQuitLocked(ThreadState& thread) {
    const int code = *thread.quitCode;
    thread.quitCode.reset();
    for (LoopFrame* frame : thread.loops) {
        // Loops that ended on their own lack byQuit and stay ended; the others go on.
        if (!frame->byQuit) continue;
        frame->byQuit = false;
        frame->ended.store(false);
    }
    return code;
}

}  // namespace zplat::detail
