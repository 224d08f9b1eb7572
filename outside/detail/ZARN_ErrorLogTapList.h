// ErrorLogTapList: the taps that exist right now, so the error log can hand each entry to all of
// them. Internal to the error log. A tap is test code (tests/support/ZARN_ErrorLogTap.h), outside
// the components' library: it derives from Receiver and is on the list while it exists.
#pragma once

#include <atomic>
#include <mutex>
#include <string_view>
#include <vector>

namespace zarn {

class ErrorLogTapList {
public:
    // What the list hands each entry to: the text after formatting, byte for byte. Called with
    // the list's lock held, on the thread that wrote the entry.
    class Receiver {
    public:
        Receiver() = default;
        Receiver(const Receiver&) = delete;
        Receiver& operator=(const Receiver&) = delete;
        virtual ~Receiver() = default;
        virtual void Receive(char cLevel, std::string_view text) = 0;
    };

    // Never destroyed: entries written from other static destructors still find the list.
    static ErrorLogTapList& Instance();

    void Add(Receiver* pReceiver);
    void Remove(Receiver* pReceiver);
    void Deliver(char cLevel, std::string_view text);

private:
    ErrorLogTapList() = default;

    std::mutex m_mutex;
    std::vector<Receiver*> m_receivers;
    std::atomic<bool> m_bAny{false};  // read without the lock: no tap, no cost
};

}  // namespace zarn
