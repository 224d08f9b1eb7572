// CRITICAL_SECTION: re-entry by its owner, exclusion of other threads until the last leave,
// and the faults of the caller that stop the process.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/CriticalSection.h"

namespace {

// Every test gets a freshly initialised section and deletes it at the end. Deleting a section that
// is still held aborts the process, as the death tests below show, so a test body must leave
// exactly as often as it enters.
class CriticalSectionTest : public ::testing::Test {
protected:
    void SetUp() override { InitializeCriticalSection(&m_cs); }
    void TearDown() override { DeleteCriticalSection(&m_cs); }

    CRITICAL_SECTION m_cs;
};

TEST_F(CriticalSectionTest, OwnerReentersAndCountsDepth) {
    EXPECT_FALSE(zplat::CriticalSectionHeld(&m_cs));
    // Three enters give depths 1, 2 and 3, and the three leaves below give 2, 1 and 0. The section
    // still counts as held before the last leave, at depth 1.
    for (int depth = 1; depth <= 3; ++depth) {
        EnterCriticalSection(&m_cs);
        EXPECT_EQ(zplat::CriticalSectionDepth(&m_cs), depth);
    }
    for (int depth = 2; depth >= 0; --depth) {
        EXPECT_TRUE(zplat::CriticalSectionHeld(&m_cs));
        LeaveCriticalSection(&m_cs);
        EXPECT_EQ(zplat::CriticalSectionDepth(&m_cs), depth);
    }
    EXPECT_FALSE(zplat::CriticalSectionHeld(&m_cs));
}

TEST_F(CriticalSectionTest, OtherThreadSeesHeldByTheOwnerButNoDepth) {
    EXPECT_EQ(zplat::CriticalSectionOwner(&m_cs), std::thread::id());
    EnterCriticalSection(&m_cs);
    EnterCriticalSection(&m_cs);
    // Starts at -1 so that the 0 expected below can only have been written by the other thread.
    int otherDepth = -1;
    bool otherSawHeld = false;
    std::thread::id otherSawOwner;
    std::thread other([&] {
        otherDepth = zplat::CriticalSectionDepth(&m_cs);
        otherSawHeld = zplat::CriticalSectionHeld(&m_cs);
        otherSawOwner = zplat::CriticalSectionOwner(&m_cs);
    });
    // The join orders the thread's writes before the reads below, so plain locals are enough here.
    other.join();
    LeaveCriticalSection(&m_cs);
    LeaveCriticalSection(&m_cs);
    // Depth is answered for the asking thread: 0 here, although the owner's is 2 at that moment.
    // Held and owner are the same whoever asks.
    EXPECT_EQ(otherDepth, 0);
    EXPECT_TRUE(otherSawHeld);
    EXPECT_EQ(otherSawOwner, std::this_thread::get_id());
    EXPECT_EQ(zplat::CriticalSectionOwner(&m_cs), std::thread::id());
}

TEST_F(CriticalSectionTest, OtherThreadWaitsForTheLastLeave) {
    EnterCriticalSection(&m_cs);
    EnterCriticalSection(&m_cs);
    std::atomic<bool> released{false};
    std::atomic<bool> entered{false};
    bool sawReleased = false;
    int depthInside = 0;
    // The latch proves only that the thread runs, not that it has reached EnterCriticalSection.
    // The firm evidence is sawReleased, read from inside the section.
    std::latch started(1);
    std::thread other([&] {
        started.count_down();
        EnterCriticalSection(&m_cs);
        sawReleased = released.load();
        depthInside = zplat::CriticalSectionDepth(&m_cs);
        entered = true;
        LeaveCriticalSection(&m_cs);
    });
    started.wait();
    EXPECT_FALSE(entered.load());
    LeaveCriticalSection(&m_cs);  // still held once
    EXPECT_FALSE(entered.load());
    // Must be set before the last leave. The other thread may enter at once after that and would
    // otherwise read false; had the first leave let it in, it would have read false too.
    released = true;
    LeaveCriticalSection(&m_cs);
    other.join();
    EXPECT_TRUE(sawReleased);
    EXPECT_EQ(depthInside, 1);
    EXPECT_FALSE(zplat::CriticalSectionHeld(&m_cs));
}

TEST_F(CriticalSectionTest, WaitersCountsTheThreadsQueuedBehindTheOwner) {
    EnterCriticalSection(&m_cs);
    EnterCriticalSection(&m_cs);  // a re-entry by the owner waits for nothing
    EXPECT_EQ(zplat::CriticalSectionWaiters(&m_cs), 0);
    std::atomic<int> nEntered{0};
    auto enterOnce = [&] {
        EnterCriticalSection(&m_cs);
        ++nEntered;
        LeaveCriticalSection(&m_cs);
    };
    std::thread first(enterOnce);
    std::thread second(enterOnce);
    // Neither can get in, so both are bound to queue; a bound keeps a fault from hanging the test.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Both threads must be counted before the leaves below, or one could pass through without ever
    // having queued.
    while (zplat::CriticalSectionWaiters(&m_cs) < 2 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
    EXPECT_EQ(zplat::CriticalSectionWaiters(&m_cs), 2);
    EXPECT_EQ(nEntered.load(), 0);
    LeaveCriticalSection(&m_cs);
    LeaveCriticalSection(&m_cs);
    first.join();
    second.join();
    EXPECT_EQ(nEntered.load(), 2);
    EXPECT_EQ(zplat::CriticalSectionWaiters(&m_cs), 0);
}

// Threads that keep taking the section from one another, each entering twice: one holds it at a
// time (a plain counter, not atomic, loses no increment), each sees itself as the owner at depth
// 2, and none is left waiting or holding at the end. The waits go through the parking path.
TEST_F(CriticalSectionTest, ThreadsTakingItInTurnExcludeEachOther) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    long nCounter = 0;
    std::atomic<int> nWrongOwner{0};
    std::atomic<int> nWrongDepth{0};
    std::latch start(kThreads);
    auto work = [&] {
        start.arrive_and_wait();
        for (int i = 0; i < kRounds; ++i) {
            EnterCriticalSection(&m_cs);
            zplat::CriticalSectionScope inner(&m_cs);
            if (zplat::CriticalSectionOwner(&m_cs) != std::this_thread::get_id()) ++nWrongOwner;
            if (zplat::CriticalSectionDepth(&m_cs) != 2) ++nWrongDepth;
            const long nSeen = nCounter;
            if (i % 64 == 0) std::this_thread::yield();  // let another thread queue meanwhile
            nCounter = nSeen + 1;
            inner.Leave();
            LeaveCriticalSection(&m_cs);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(work);
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(nCounter, long{kThreads} * kRounds);
    EXPECT_EQ(nWrongOwner.load(), 0);
    EXPECT_EQ(nWrongDepth.load(), 0);
    EXPECT_EQ(zplat::CriticalSectionWaiters(&m_cs), 0);
    EXPECT_FALSE(zplat::CriticalSectionHeld(&m_cs));
}

// A thread that waited gets the section at depth 1, may enter again while another still waits,
// and hands it on when it leaves for the last time.
TEST_F(CriticalSectionTest, AThreadThatWaitedReentersWhileAnotherWaits) {
    EnterCriticalSection(&m_cs);
    std::atomic<int> nDepthAfterWait{0};
    std::atomic<int> nDepthReentered{0};
    std::atomic<bool> bSecondIn{false};
    std::atomic<bool> bFirstIn{false};
    std::atomic<bool> bFirstMayLeave{false};
    std::thread first([&] {
        EnterCriticalSection(&m_cs);
        nDepthAfterWait = zplat::CriticalSectionDepth(&m_cs);
        EnterCriticalSection(&m_cs);
        nDepthReentered = zplat::CriticalSectionDepth(&m_cs);
        bFirstIn = true;
        while (!bFirstMayLeave) std::this_thread::yield();
        LeaveCriticalSection(&m_cs);
        LeaveCriticalSection(&m_cs);
    });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (zplat::CriticalSectionWaiters(&m_cs) < 1 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
    LeaveCriticalSection(&m_cs);
    while (!bFirstIn && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    std::thread second([&] {
        EnterCriticalSection(&m_cs);
        bSecondIn = true;
        LeaveCriticalSection(&m_cs);
    });
    while (zplat::CriticalSectionWaiters(&m_cs) < 1 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
    EXPECT_EQ(zplat::CriticalSectionWaiters(&m_cs), 1);
    EXPECT_FALSE(bSecondIn.load());
    EXPECT_EQ(zplat::CriticalSectionOwner(&m_cs), first.get_id());
    bFirstMayLeave = true;
    first.join();
    second.join();
    EXPECT_EQ(nDepthAfterWait.load(), 1);
    EXPECT_EQ(nDepthReentered.load(), 2);
    EXPECT_TRUE(bSecondIn.load());
    EXPECT_EQ(zplat::CriticalSectionWaiters(&m_cs), 0);
    EXPECT_FALSE(zplat::CriticalSectionHeld(&m_cs));
}

TEST_F(CriticalSectionTest, ScopeLeavesOnEveryExit) {
    {
        // Both scopes hold the same section. After inner.Leave() the depth is 1, and inner's
        // destructor must not leave again: it runs first and would drop the depth to 0, so that
        // outer's leave would abort.
        zplat::CriticalSectionScope outer(&m_cs);
        zplat::CriticalSectionScope inner(&m_cs);
        EXPECT_EQ(zplat::CriticalSectionDepth(&m_cs), 2);
        inner.Leave();
        EXPECT_EQ(zplat::CriticalSectionDepth(&m_cs), 1);
    }
    EXPECT_FALSE(zplat::CriticalSectionHeld(&m_cs));

    EXPECT_THROW(
        {
            zplat::CriticalSectionScope scope(&m_cs);
            throw std::runtime_error("leaving by exception");
        },
        std::runtime_error);
    EXPECT_FALSE(zplat::CriticalSectionHeld(&m_cs));
}

TEST(CriticalSectionDeathTest, CallerFaultsAbort) {
    // The threadsafe style starts the test program anew for each death statement, so the child
    // does not inherit a process forked in the middle of running threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            CRITICAL_SECTION cs;
            InitializeCriticalSection(&cs);
            LeaveCriticalSection(&cs);
        },
        "does not own");
    // The enter and the first leave balance, which brings the depth back to 0 and leaves no owner;
    // the second leave is then the fault.
    EXPECT_DEATH(
        {
            CRITICAL_SECTION cs;
            InitializeCriticalSection(&cs);
            EnterCriticalSection(&cs);
            LeaveCriticalSection(&cs);
            LeaveCriticalSection(&cs);
        },
        "does not own");
    EXPECT_DEATH(
        {
            CRITICAL_SECTION cs;
            InitializeCriticalSection(&cs);
            EnterCriticalSection(&cs);
            DeleteCriticalSection(&cs);
        },
        "held");
    // The section never went through InitializeCriticalSection, and entering it has to report that
    // instead of waiting.
    EXPECT_DEATH(
        {
            CRITICAL_SECTION cs;
            EnterCriticalSection(&cs);
        },
        "not initialised");
}

TEST(CriticalSectionDeathTest, LeaveByAnotherThreadThanTheOwnerAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            CRITICAL_SECTION cs;
            InitializeCriticalSection(&cs);
            EnterCriticalSection(&cs);
            std::thread other([&] { LeaveCriticalSection(&cs); });
            other.join();
        },
        "does not own");
    // Also while the owner holds it more than once.
    EXPECT_DEATH(
        {
            CRITICAL_SECTION cs;
            InitializeCriticalSection(&cs);
            EnterCriticalSection(&cs);
            EnterCriticalSection(&cs);
            std::thread other([&] { LeaveCriticalSection(&cs); });
            other.join();
        },
        "does not own");
}

}  // namespace
