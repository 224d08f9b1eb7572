// File descriptors as sources of the thread's message loop: a terminal's keys, a pipe, a socket.
// A watch's handler runs on the thread that made it, inside whichever loop of that thread runs.
//
// When. A pass looks at the watched fds without waiting and calls each ready one's handler once,
// after the posted messages and before the timers; a loop with nothing to do waits for them as it
// waits for messages, in one poll() (MessageLoop.h, "A pass" and "Waiting"). On a ManualClock a
// loop still moves time to its next timer rather than wait for an fd.
//
// Readiness is level-triggered: a handler reads what made its fd ready (best non-blocking) or
// the fd stays ready and its handler runs again in the next pass, and the loop never sleeps.
//
// Nesting. A handler may unwatch itself or others, end loops, and run a nested loop (a modal
// box): there the other watches fire, its own does not until it returns. So a terminal whose keys
// must answer a box opens the box from a message it posts, not inside its key handler.
//
// Ends. POLLERR, POLLHUP and POLLNVAL reach the handler in revents whatever events asked for. A
// watch whose fd can give nothing more (closed: POLLNVAL; hung up or failed with nothing left to
// read: POLLHUP or POLLERR without POLLIN) is told once and dropped. A thread that ends drops its
// watches. A watch only watches: it never closes its fd.
#pragma once

#include <poll.h>  // POLLIN, POLLOUT, POLLERR, POLLHUP, POLLNVAL

#include <cstdint>
#include <functional>

namespace zplat {

// Called with the fd and what poll() found for it.
using FileDescriptorHandler = std::function<void(int fd, short revents)>;
// Names a watch; 0 names none. Ids are never reused.
using FileDescriptorWatchId = std::uint64_t;

// Watches fd for events (POLLIN, POLLOUT, ...) in the calling thread's loops. 0, and nothing
// watched, when fd is not open, handler is empty, or the system gives the thread no wake signal.
FileDescriptorWatchId WatchFileDescriptor(int fd, short events, FileDescriptorHandler handler);
// Ends the watch, from its own handler or any thread. On the owner thread no call of its handler
// comes afterwards (one running finishes); from another thread, a call the owner has begun may
// still run, but none begins later. False when id names no watch, or none any more.
bool UnwatchFileDescriptor(FileDescriptorWatchId id);
// False once the watch has ended, by UnwatchFileDescriptor, its fd's end or its thread's.
bool IsFileDescriptorWatched(FileDescriptorWatchId id);

// A watch that ends with the object (or Reset); empty when moved from or not watching.
class FileDescriptorWatch {
public:
    FileDescriptorWatch() = default;
    FileDescriptorWatch(int fd, short events, FileDescriptorHandler handler);
    ~FileDescriptorWatch();
    FileDescriptorWatch(FileDescriptorWatch&& other) noexcept;
    FileDescriptorWatch& operator=(FileDescriptorWatch&& other) noexcept;
    FileDescriptorWatch(const FileDescriptorWatch&) = delete;
    FileDescriptorWatch& operator=(const FileDescriptorWatch&) = delete;

    FileDescriptorWatchId Id() const { return m_id; }
    bool IsWatching() const { return IsFileDescriptorWatched(m_id); }
    void Reset();

private:
    FileDescriptorWatchId m_id = 0;
};

}  // namespace zplat
