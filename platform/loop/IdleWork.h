// Idle work: what a front end that draws outside the loop's windows (a display connection) does
// each time one of the calling thread's loops has run out of work, just before it waits: it shows
// what the handlers changed and sends what it drew, so nothing it owes its display waits for the
// next event.
//
// When. A loop calls the thread's idle work each time a pass found nothing to do, before its idle
// handler (ModalLoop::SetIdleHandler) and before it waits or moves a manual clock; PumpMessages
// (and so AdvanceTime) calls it once it has handled what was ready, and pumps again when the idle
// work queued something. The pieces run in the order they were added. Idle work is no work: it
// never keeps a loop from waiting or a manual clock from moving, but what it queues (a post, a
// send) or ends (a loop) counts as usual, so a loop passes again at once or returns.
//
// Nesting. Idle work runs on the thread that added it, inside whichever of its loops runs, and must
// not run a loop itself: a piece that is already running further down the stack is skipped. Adding
// and removing happen on that thread too, from anywhere, a piece's own call included; a piece
// removed while running finishes and is not called again. A thread that ends drops its pieces.
#pragma once

#include <cstdint>
#include <functional>

namespace zplat {

// Names a piece of idle work; 0 names none. Ids are never reused.
using IdleWorkId = std::uint64_t;

// Adds work to the calling thread's idle time; 0, and nothing added, for an empty function.
IdleWorkId AddIdleWork(std::function<void()> work);
// False when id names no piece of the calling thread's idle work (any more).
bool RemoveIdleWork(IdleWorkId id);

// A piece of idle work that ends with the object (or Reset); empty when moved from.
class IdleWork {
public:
    IdleWork() = default;
    explicit IdleWork(std::function<void()> work) : m_id(AddIdleWork(std::move(work))) {}
    ~IdleWork() { Reset(); }
    IdleWork(IdleWork&& other) noexcept : m_id(other.m_id) { other.m_id = 0; }
    IdleWork& operator=(IdleWork&& other) noexcept;
    IdleWork(const IdleWork&) = delete;
    IdleWork& operator=(const IdleWork&) = delete;

    IdleWorkId Id() const { return m_id; }
    void Reset();

private:
    IdleWorkId m_id = 0;
};

}  // namespace zplat
