/*
 * Registers, ends and looks up descriptor watches in loop state guarded by one mutex.
 * FileDescriptorWatch owns a single id and ends it through UnwatchFileDescriptor; moving hands the
 * id over and leaves 0 behind. An id may outlive its watch, so ending it again just gives false.
 */
#include "platform/loop/FileDescriptorWatch.h"

#include <fcntl.h>

#include <memory>
#include <utility>

#include "platform/loop/detail/LoopState.h"
#include "platform/loop/detail/WatchTable.h"

namespace zplat {

FileDescriptorWatchId WatchFileDescriptor(int fd, short events, FileDescriptorHandler handler) {
    if (fd < 0 || !handler || fcntl(fd, F_GETFD) == -1) return 0;
    // Comes before the lock because a thread's first call here takes the same non-recursive mutex
    // to register its state.
    detail::ThreadState& thread = detail::ThisThread();
    std::lock_guard<std::mutex> lock(detail::State().mutex);
    return detail::AddWatchLocked(thread, fd, events, std::move(handler));
}

bool UnwatchFileDescriptor(FileDescriptorWatchId id) {
    if (id == 0) return false;
    std::shared_ptr<const FileDescriptorHandler> handler;  // let go after the mutex
    // Declared after handler, so it unlocks first: destroying the handler's captures may run code
    // that takes this mutex.
    std::lock_guard<std::mutex> lock(detail::State().mutex);
    handler = detail::RemoveWatchLocked(id);
    return handler != nullptr;
}

bool IsFileDescriptorWatched(FileDescriptorWatchId id) {
    if (id == 0) return false;
    std::lock_guard<std::mutex> lock(detail::State().mutex);
    return detail::HasWatchLocked(id);
}

FileDescriptorWatch::FileDescriptorWatch(int fd, short events, FileDescriptorHandler handler)
    : m_id(WatchFileDescriptor(fd, events, std::move(handler))) {}

FileDescriptorWatch::~FileDescriptorWatch() {
    Reset();
}

FileDescriptorWatch::FileDescriptorWatch(FileDescriptorWatch&& other) noexcept
    : m_id(std::exchange(other.m_id, 0)) {}

FileDescriptorWatch& FileDescriptorWatch::operator=(FileDescriptorWatch&& other) noexcept {
    if (this != &other) {
        Reset();
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void FileDescriptorWatch::Reset() {
    UnwatchFileDescriptor(std::exchange(m_id, 0));
}

}  // namespace zplat
