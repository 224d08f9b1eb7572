// The one loop: FLTK's windows live inside the platform loop of the thread that opened them, which
// stays the master. The loop waits on the display's connection as on any watched descriptor and
// lets FLTK read and dispatch its events when it is ready; each time the loop runs out of work
// (IdleWork.h) the bridge lets its syncs show the model's state in the widgets, has FLTK draw what
// changed and send it, and dispatches events Xlib read meanwhile, so nothing waits in a buffer while
// the loop sleeps. Timers, nested modal loops, other threads' sent messages and other watched
// descriptors go on as before: FLTK never runs a loop of its own here.
//
// FLTK's own timeouts: with tooltips off, FLTK sets them only while a mouse button is held on a
// widget (a scrollbar's arrow repeats); while one is held the bridge runs FLTK's check on a loop
// timer every kHeldButtonPeriod, and stops it when the button is let go.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/loop/CWnd.h"
#include "platform/loop/Clock.h"
#include "platform/loop/FileDescriptorWatch.h"
#include "platform/loop/IdleWork.h"

namespace zplat {

class FltkLoopBridge {
public:
    static constexpr Duration kHeldButtonPeriod{20};

    // Opens the display (FltkDisplay.h) and joins FLTK to the calling thread's loops; null when no
    // display can be opened or another bridge stands already (one per process: FLTK has one event
    // queue).
    static std::unique_ptr<FltkLoopBridge> Open();
    ~FltkLoopBridge();
    FltkLoopBridge(const FltkLoopBridge&) = delete;
    FltkLoopBridge& operator=(const FltkLoopBridge&) = delete;

    // The bridge of this process, or null.
    static FltkLoopBridge* Current();

    // Work that runs each time the loop runs out of work, before FLTK draws: show the model in the
    // widgets there. Called in the order added, on the bridge's thread; it must not run a loop.
    using SyncId = std::uint64_t;
    SyncId AddSync(std::function<void()> sync);
    void RemoveSync(SyncId id);

    // Lets FLTK dispatch what is pending and draws: what the loop does when the display's
    // connection is ready. Tests call it after handing FLTK an event of their own.
    void Dispatch();
    // The idle work: the syncs, FLTK's drawing and sending, then the events Xlib read meanwhile.
    void ShowAndSend();

    // How often the display's connection was found ready, and how often the idle work ran.
    std::uint64_t ReadyCount() const { return m_nReady; }
    std::uint64_t IdleCount() const { return m_nIdle; }
    // Whether the loop timer for FLTK's timeouts runs (a mouse button is held).
    bool FollowsAHeldButton() const;

private:
    class HeldButtonTimer;
    FltkLoopBridge();
    void FollowHeldButton();

    struct Sync {
        SyncId id;
        std::function<void()> sync;
    };
    std::vector<Sync> m_syncs;
    SyncId m_nNextSync = 1;
    FileDescriptorWatch m_watch;
    IdleWork m_idleWork;
    std::unique_ptr<HeldButtonTimer> m_pHeldButtonTimer;
    std::uint64_t m_nReady = 0;
    std::uint64_t m_nIdle = 0;
    bool m_bShowing = false;
};

}  // namespace zplat
