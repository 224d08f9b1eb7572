// The error log's tests: a fresh folder for the log's file, the log's thread on a clock that
// moves only when the test moves it, and the file's lines.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "outside/ZARN_ErrorHandling.h"
#include "outside/detail/ZARN_ErrorLogClock.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/ScratchFolder.h"

namespace error_log_test {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline std::vector<std::string> Lines(const std::string& strContent) {
    std::vector<std::string> lines;
    std::istringstream in(strContent);
    for (std::string strLine; std::getline(in, strLine);) lines.push_back(strLine);
    return lines;
}

// The log's flush thread on a clock that moves only when the test moves it. Advance returns
// once the thread has looked at the new time and waits again.
class ManualLogClock final : public zarn::ErrorLogClock {
public:
    TimePoint Now() const override {
        std::lock_guard lock(m_mutex);
        return m_now;
    }

    void Wait(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
              std::optional<TimePoint> deadline) override {
        {
            std::lock_guard state(m_mutex);
            m_pCv = &cv;
            m_pWaitMutex = lock.mutex();
            ++m_nWaits;
            m_bTimed = deadline.has_value();
            m_bInWait = true;
        }
        m_changed.notify_all();
        if (!deadline || Now() < *deadline) cv.wait(lock);
        std::lock_guard state(m_mutex);
        m_bInWait = false;
    }

    // Until the thread waits for a deadline: an entry waits to be written.
    void AwaitTimedWait() {
        std::unique_lock state(m_mutex);
        m_changed.wait(state, [this] { return m_bInWait && m_bTimed; });
    }

    void Advance(std::chrono::milliseconds duration) {
        std::unique_lock state(m_mutex);
        m_changed.wait(state, [this] { return m_bInWait; });
        std::mutex* pWaitMutex = m_pWaitMutex;
        std::condition_variable* pCv = m_pCv;
        state.unlock();
        // Held, the thread is inside its wait or has not begun the next one.
        std::unique_lock waitLock(*pWaitMutex);
        state.lock();
        m_now += duration;
        const std::uint64_t nBefore = m_nWaits;
        state.unlock();
        pCv->notify_all();
        waitLock.unlock();
        state.lock();
        m_changed.wait(state, [&] { return m_nWaits > nBefore; });
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    TimePoint m_now{};
    std::condition_variable* m_pCv = nullptr;
    std::mutex* m_pWaitMutex = nullptr;
    std::uint64_t m_nWaits = 0;
    bool m_bTimed = false;
    bool m_bInWait = false;
};

class ScopedLogClock {
public:
    explicit ScopedLogClock(zarn::ErrorLogClock& clock) { zarn::SetErrorLogClock(&clock); }
    ~ScopedLogClock() { zarn::SetErrorLogClock(nullptr); }
    ScopedLogClock(const ScopedLogClock&) = delete;
    ScopedLogClock& operator=(const ScopedLogClock&) = delete;
};

// Every test's log runs on a manual clock: nothing is written by time unless the test says so.
class ErrorLogTest : public ::testing::Test {
private:
    zarn_test::ScratchFolder m_scratch{"zarn-log"};  // first: removed after the log has closed

protected:
    ErrorLogTest() { path = folder / "ZARN_ErrorHandling.log"; }
    ~ErrorLogTest() override { _AfxZARNErrorHandlingUnInitialise(); }
    void SetUp() override { ASSERT_FALSE(folder.empty()) << "no temporary folder"; }
    std::string Content() { return ReadFile(path); }

    ManualLogClock clock;
    ScopedLogClock clockScope{clock};
    fs::path folder = m_scratch.Path();
    fs::path path;
    zarn_test::ScopedSetting noCap{"ZARN_ERROR_LOG_MAX_BYTES", nullptr};
};

}  // namespace error_log_test
