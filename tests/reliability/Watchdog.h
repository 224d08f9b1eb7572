// Watchdog: a wall-clock bound on a test that could hang. When the test has not ended the watch
// within the bound (a deadlock, or a sent message that is never answered), the program ends with
// a message naming the stage it was in, instead of hanging the run.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace zarn::reliability {

class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds bound);
    // Ends the watch.
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // What the test does now, for the message.
    void Stage(std::string strStage);

private:
    void Watch();

    const std::chrono::seconds m_bound;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_bEnded = false;
    std::string m_strStage = "setting up";
    std::thread m_thread;
};

}  // namespace zarn::reliability
