// ErrorLogTapList: the taps that exist right now, so the error log can hand each entry to all of
// them. Internal to the error log; tests use ErrorLogTap.
#pragma once

#include <atomic>
#include <mutex>
#include <string_view>
#include <vector>

namespace zarn {

class ErrorLogTap;

class ErrorLogTapList {
public:
    // Never destroyed: entries written from other static destructors still find the list.
    static ErrorLogTapList& Instance();

    void Add(ErrorLogTap* pTap);
    void Remove(ErrorLogTap* pTap);
    void Deliver(char cLevel, std::string_view text);

private:
    ErrorLogTapList() = default;

    std::mutex m_mutex;
    std::vector<ErrorLogTap*> m_taps;
    std::atomic<bool> m_bAny{false};  // read without the lock: no tap, no cost
};

}  // namespace zarn
