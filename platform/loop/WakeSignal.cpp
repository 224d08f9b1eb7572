#include "platform/loop/detail/WakeSignal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace zplat::detail {

WakeSignal::~WakeSignal() {
    Close();
}

bool WakeSignal::Open() {
    if (m_fd < 0) m_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return m_fd >= 0;
}

void WakeSignal::Close() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

void WakeSignal::Signal() {
    if (m_fd < 0) return;
    const std::uint64_t one = 1;
    // Only a counter at its maximum refuses the write, and that counter is readable already.
    [[maybe_unused]] const ssize_t written = write(m_fd, &one, sizeof one);
}

void WakeSignal::Drain() {
    if (m_fd < 0) return;
    std::uint64_t count = 0;
    // Non-blocking: an unsignalled counter just gives EAGAIN.
    [[maybe_unused]] const ssize_t got = read(m_fd, &count, sizeof count);
}

}  // namespace zplat::detail
