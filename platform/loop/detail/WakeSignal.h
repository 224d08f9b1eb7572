// WakeSignal: an eventfd that a thread waiting in poll() on its watched file descriptors also
// watches, so that whoever posts, sends, ends a loop or moves the clock can wake it.
#pragma once

namespace zplat::detail {

class WakeSignal {
public:
    WakeSignal() = default;
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    // Makes the eventfd unless there is one; false when the system gives none.
    bool Open();
    void Close();
    // The fd to poll for POLLIN; -1 before Open.
    int Fd() const { return m_fd; }
    // Makes the fd readable until Drain; a signal given before the waiter polls is not lost.
    void Signal();
    void Drain();

private:
    int m_fd = -1;
};

}  // namespace zplat::detail
