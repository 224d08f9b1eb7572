// LoggingWnd: a test window that records every message it receives, with the clock's time and
// the loop depth, and can act inside its handler.
#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <vector>

#include "platform/loop/CWnd.h"
#include "platform/loop/Clock.h"
#include "platform/loop/MessageLoop.h"

namespace zplat::test {

// The clock's time in whole milliseconds (truncated).
inline long long NowMs() {
    return std::chrono::duration_cast<Duration>(CurrentClock().Now().time_since_epoch()).count();
}

struct Received {
    int window;  // the receiving window's tag
    UINT message;
    WPARAM wParam;
    long long atMs;
    int loopDepth;
    bool operator==(const Received&) const = default;
};

inline void PrintTo(const Received& r, std::ostream* os) {
    *os << "{window " << r.window << ", message 0x" << std::hex << r.message << std::dec << ", wParam "
        << r.wParam << ", at " << r.atMs << " ms, depth " << r.loopDepth << "}";
}

class LoggingWnd : public CWnd {
public:
    // Windows that share a log see one another's order; by default a window keeps its own.
    explicit LoggingWnd(int tag = 0, std::vector<Received>* sharedLog = nullptr)
        : m_tag(tag), m_log(sharedLog != nullptr ? sharedLog : &m_ownLog) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        m_log->push_back({m_tag, message, wParam, NowMs(), LoopDepth()});
        if (onMessage) {
            const LRESULT result = onMessage(message, wParam);
            if (result != 0) return result;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

    // What this window received, without its creation.
    std::vector<Received> Log() const {
        std::vector<Received> mine;
        for (const Received& r : *m_log)
            if (r.window == m_tag && r.message != WM_CREATE) mine.push_back(r);
        return mine;
    }
    std::vector<long long> TimesOf(UINT_PTR id) const {
        std::vector<long long> times;
        for (const Received& r : Log())
            if (r.message == WM_TIMER && r.wParam == id) times.push_back(r.atMs);
        return times;
    }

    // Runs inside the handler of every message; a non-zero result is the message's result.
    std::function<LRESULT(UINT message, WPARAM wParam)> onMessage;

private:
    int m_tag;
    std::vector<Received> m_ownLog;
    std::vector<Received>* m_log;
};

}  // namespace zplat::test
