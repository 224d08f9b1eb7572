// Allocation faults: the armed allocation fails exactly once, at the site it was armed for,
// and CObject creation turns it into CMemoryException.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "platform/core/AllocationFaults.h"
#include "platform/core/CObject.h"
#include "platform/core/MemoryException.h"

namespace {

using zplat::AllocSite;

// The armed countdowns are kept outside the fixture and outlast a test, so both ends reset them; a
// fault left armed would refuse an allocation in a later test.
class AllocationFaultsTest : public ::testing::Test {
protected:
    void SetUp() override { zplat::ResetAllocationFaults(); }
    void TearDown() override { zplat::ResetAllocationFaults(); }
};

// s_alive rises in the constructor and falls in the destructor, so it shows whether a refused new
// got as far as constructing.
struct Counted : CObject {
    explicit Counted(int value) : m_value(value) { ++s_alive; }
    // Overrides a virtual destructor, so deleting through a CObject pointer still lowers the
    // count.
    ~Counted() override { --s_alive; }
    int m_value;
    static inline int s_alive = 0;
};

// Which of the next `count` allocations at the site are refused.
std::vector<bool> Refusals(AllocSite site, int count) {
    std::vector<bool> refused;
    // Each query counts as one allocation and moves the site's countdown on, so a second call
    // continues where the first stopped.
    for (int i = 0; i < count; ++i) refused.push_back(zplat::ShouldFailAllocation(site));
    return refused;
}

TEST_F(AllocationFaultsTest, TheNthAllocationFailsOnce) {
    for (int nth : {1, 2, 5}) {
        zplat::FailAllocation(AllocSite::Collection, nth);
        std::vector<bool> expected(8, false);
        // nth counts from one: for nth 5 only expected[4] is true, and the three queries after it
        // show that the fault does not repeat.
        expected[static_cast<std::size_t>(nth - 1)] = true;
        EXPECT_EQ(Refusals(AllocSite::Collection, 8), expected) << "nth " << nth;
    }
}

TEST_F(AllocationFaultsTest, BelowOneMeansTheNext) {
    zplat::FailAllocation(AllocSite::Object, 0);
    EXPECT_EQ(Refusals(AllocSite::Object, 2), (std::vector<bool>{true, false}));
}

TEST_F(AllocationFaultsTest, SitesAreIndependent) {
    zplat::FailAllocation(AllocSite::Collection, 2);
    // These three queries must not use up Collection's countdown of 2, which still refuses its
    // second query below.
    EXPECT_EQ(Refusals(AllocSite::Object, 3), (std::vector<bool>{false, false, false}));
    zplat::FailAllocation(AllocSite::Object, 1);
    EXPECT_EQ(Refusals(AllocSite::Collection, 3), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Refusals(AllocSite::Object, 2), (std::vector<bool>{true, false}));
}

TEST_F(AllocationFaultsTest, ResetAndRearm) {
    zplat::FailAllocation(AllocSite::Object, 1);
    zplat::FailAllocation(AllocSite::Collection, 1);
    zplat::ResetAllocationFaults();
    EXPECT_EQ(Refusals(AllocSite::Object, 2), (std::vector<bool>{false, false}));
    EXPECT_EQ(Refusals(AllocSite::Collection, 2), (std::vector<bool>{false, false}));

    zplat::FailAllocation(AllocSite::Object, 1);
    zplat::FailAllocation(AllocSite::Object, 3);  // replaces the earlier countdown
    EXPECT_EQ(Refusals(AllocSite::Object, 4), (std::vector<bool>{false, false, true, false}));
}

TEST_F(AllocationFaultsTest, ConcurrentAllocationsFailExactlyOnce) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    // 4 * 2000 / 2 arms the 4000th of 8000 queries, so the countdown runs out midway through the
    // combined work.
    zplat::FailAllocation(AllocSite::Collection, kThreads * kPerThread / 2);
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i) {
                if (zplat::ShouldFailAllocation(AllocSite::Collection)) ++refused;
            }
        });
    }
    // Joining first makes the total final before it is read.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(refused.load(), 1);
}

TEST_F(AllocationFaultsTest, ObjectCreationThrowsMemoryException) {
    // With a countdown of 2, the first new passes, the second is refused and the third passes
    // again.
    zplat::FailAllocation(AllocSite::Object, 2);
    std::unique_ptr<CObject> first(new Counted(1));
    EXPECT_THROW(new Counted(2), CMemoryException);
    EXPECT_EQ(Counted::s_alive, 1);  // the failed object was never constructed
    std::unique_ptr<CObject> third(new Counted(3));
    EXPECT_EQ(static_cast<Counted&>(*third).m_value, 3);
    third.reset();
    first.reset();
    EXPECT_EQ(Counted::s_alive, 0);
}

TEST_F(AllocationFaultsTest, MemoryExceptionIsABadAlloc) {
    zplat::FailAllocation(AllocSite::Object);
    // This uses up the armed fault; the direct throw below needs none.
    EXPECT_THROW(new Counted(1), std::bad_alloc);
    EXPECT_THROW(AfxThrowMemoryException(), CMemoryException);
}

}  // namespace
