// Loops on the system clock that sleep on watched file descriptors: a byte written by another
// thread wakes them, a watch belongs to its thread, and a sleeping loop uses no CPU. A broken
// wake-up shows as the safety timer ending the loop instead, a minute later; only the CPU test
// waits on real time, and only briefly.
#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/loop/FileDescriptorWatch.h"
#include "platform/loop/MessageLoop.h"
#include "tests/platform/loop/LoggingWnd.h"
#include "tests/platform/loop/TestPipe.h"

namespace zplat::test {
namespace {

constexpr UINT kWmStop = WM_USER + 1;
constexpr UINT_PTR kSafetyTimer = 99;
constexpr UINT kSafetyMs = 60000;
constexpr int kEndedBySafetyTimer = -99;

class SleepingOnAPipe : public ::testing::Test {
protected:
    SleepingOnAPipe() {
        EXPECT_TRUE(wnd.CreateTargetWindow());
        wnd.SetTimer(kSafetyTimer, kSafetyMs);
        wnd.onMessage = [this](UINT message, WPARAM id) -> LRESULT {
            if (message == WM_TIMER && id == kSafetyTimer) {
                modal.End(kEndedBySafetyTimer);
                EndMessageLoop(kEndedBySafetyTimer);
            }
            if (message == kWmStop) modal.End(0);
            return 0;
        };
    }

    SystemClock realTime;
    ScopedClock scope{realTime};
    LoggingWnd wnd;
    ModalLoop modal;
    TestPipe pipe;
};

TEST_F(SleepingOnAPipe, AByteWrittenBeforeTheMainLoopRunsEndsIt) {
    FileDescriptorWatch watch(pipe.ReadEnd(), POLLIN, [&](int, short) {
        if (pipe.Read() == "q") EndMessageLoop(7);
    });
    pipe.Write("q");
    EXPECT_EQ(RunMessageLoop(), 7);
}

// The writer waits until the loop says it is about to sleep, then writes one byte; round after
// round, so that writes land both before and inside the loop's poll().
TEST_F(SleepingOnAPipe, BytesFromAnotherThreadWakeItEveryTime) {
    constexpr int kRounds = 200;
    constexpr int kAllRead = 1;
    constexpr int kWakeUpLost = -1;
    int read = 0;
    std::mutex mutex;
    std::condition_variable idle;
    int readWhenIdle = -1;  // guarded by mutex
    FileDescriptorWatch watch(pipe.ReadEnd(), POLLIN, [&](int, short) {
        read += static_cast<int>(pipe.Read().size());
        if (read == kRounds) modal.End(kAllRead);
    });
    modal.SetIdleHandler([&] {
        std::lock_guard<std::mutex> lock(mutex);
        readWhenIdle = read;
        idle.notify_one();
    });
    std::thread writer([&] {
        for (int round = 0; round < kRounds; ++round) {
            std::unique_lock<std::mutex> lock(mutex);
            if (!idle.wait_for(lock, std::chrono::seconds(60), [&] { return readWhenIdle == round; })) {
                modal.End(kWakeUpLost);
                return;
            }
            lock.unlock();
            pipe.Write("k");
        }
    });
    EXPECT_EQ(modal.Run(), kAllRead) << "after " << read << " bytes";
    writer.join();
}

// Once UnwatchFileDescriptor has returned on another thread, the handler is not called, though
// its fd becomes ready.
TEST_F(SleepingOnAPipe, AWatchEndedFromAnotherThreadCallsNothingMore) {
    int calls = 0;
    const FileDescriptorWatchId id =
        WatchFileDescriptor(pipe.ReadEnd(), POLLIN, [&](int, short) { ++calls; });
    std::latch sleeping(1);
    bool announced = false;
    modal.SetIdleHandler([&] {
        if (!announced) sleeping.count_down();
        announced = true;
    });
    std::thread other([&] {
        sleeping.wait();
        EXPECT_TRUE(UnwatchFileDescriptor(id));
        pipe.Write("k");
        EXPECT_TRUE(wnd.PostMessage(kWmStop));
    });
    EXPECT_EQ(modal.Run(), 0);
    other.join();
    EXPECT_EQ(calls, 0);
}

TEST_F(SleepingOnAPipe, AWatchFiresOnItsOwnThreadAndEndsWithIt) {
    std::latch watching(1);
    std::atomic<bool> called{false};
    std::thread::id calledOn;
    auto handlerState = std::make_shared<int>(0);
    FileDescriptorWatchId id = 0;
    std::thread owner([&] {
        id = WatchFileDescriptor(pipe.ReadEnd(), POLLIN, [&, handlerState](int, short) {
            calledOn = std::this_thread::get_id();
            pipe.Read();
            called = true;
        });
        watching.count_down();
        EXPECT_TRUE(RunUntil([&] { return called.load(); }, std::chrono::seconds(60)));
    });
    watching.wait();
    pipe.Write("k");
    PumpMessages();  // this thread's passes never call another thread's handler
    const std::thread::id ownerId = owner.get_id();
    owner.join();
    EXPECT_EQ(calledOn, ownerId);
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(IsFileDescriptorWatched(id));
    EXPECT_FALSE(UnwatchFileDescriptor(id));
    EXPECT_EQ(handlerState.use_count(), 1);
}

// A loop asleep with a watched fd that stays quiet, the same after another thread woke it once,
// and one asleep inside the handler of an fd that stays ready (the handler reads only after its
// nested loop): each must sleep until its timer. Spinning would show as many idle calls, or as
// CPU time near the time waited.
enum class Quiet { IdleFd, IdleFdAfterAWakeUp, FdOfTheRunningHandler };

struct QuietCase {
    const char* name;
    Quiet quiet;
};

void PrintTo(const QuietCase& quietCase, std::ostream* os) {
    *os << quietCase.name;
}

const QuietCase kQuietCases[] = {
    {"IdleFd", Quiet::IdleFd},
    {"IdleFdAfterAWakeUp", Quiet::IdleFdAfterAWakeUp},
    {"FdOfTheRunningHandler", Quiet::FdOfTheRunningHandler},
};

class ALoopWithNothingToDo : public SleepingOnAPipe, public ::testing::WithParamInterface<QuietCase> {};

std::chrono::nanoseconds ProcessCpuTime() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

TEST_P(ALoopWithNothingToDo, SleepsWithoutSpinning) {
    constexpr UINT_PTR kWakeTimer = 1;
    constexpr UINT kWaitMs = 100;
    wnd.onMessage = [&](UINT message, WPARAM id) -> LRESULT {
        if (message == WM_TIMER) modal.End(id == kWakeTimer ? 1 : kEndedBySafetyTimer);
        return 0;
    };
    int idleCalls = 0;
    std::latch sleeping(1);
    modal.SetIdleHandler([&] {
        if (++idleCalls == 1) sleeping.count_down();
    });
    std::thread waker([&] {
        sleeping.wait();
        if (GetParam().quiet == Quiet::IdleFdAfterAWakeUp) {
            EXPECT_TRUE(wnd.PostMessage(WM_USER + 2));
        }
    });
    int calls = 0;
    int modalResult = 0;
    FileDescriptorWatch watch(pipe.ReadEnd(), POLLIN, [&](int, short) {
        if (++calls > 1) return;
        modalResult = modal.Run();
        pipe.Read();
    });
    const bool insideTheHandler = GetParam().quiet == Quiet::FdOfTheRunningHandler;
    if (insideTheHandler) pipe.Write("k");

    const auto wallBefore = std::chrono::steady_clock::now();
    const auto cpuBefore = ProcessCpuTime();
    wnd.SetTimer(kWakeTimer, kWaitMs);
    if (insideTheHandler)
        PumpMessages();
    else
        modalResult = modal.Run();
    const auto cpu = ProcessCpuTime() - cpuBefore;
    const auto wall = std::chrono::steady_clock::now() - wallBefore;
    waker.join();

    EXPECT_EQ(modalResult, 1);
    EXPECT_EQ(calls, insideTheHandler ? 1 : 0);
    EXPECT_GE(wall, std::chrono::milliseconds(kWaitMs));
    EXPECT_LE(idleCalls, 3);
    EXPECT_LT(cpu, wall / 2);
}

INSTANTIATE_TEST_SUITE_P(Quiet, ALoopWithNothingToDo, ::testing::ValuesIn(kQuietCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace zplat::test
