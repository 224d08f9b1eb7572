// NoDestroy<T>: a process-wide object built on first use and never destroyed. Windows and clocks
// that static destructors tear down, in whatever order, still find the loop's state alive.
#pragma once

#include <new>
#include <utility>

namespace zplat::detail {

template <class T>
class NoDestroy {
public:
    template <class... Args>
    explicit NoDestroy(Args&&... args) {
        ::new (static_cast<void*>(m_storage)) T(std::forward<Args>(args)...);
    }
    NoDestroy(const NoDestroy&) = delete;
    NoDestroy& operator=(const NoDestroy&) = delete;

    T& Get() { return *std::launder(reinterpret_cast<T*>(m_storage)); }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
};

}  // namespace zplat::detail
