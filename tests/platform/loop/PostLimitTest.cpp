// A thread's queue of posted messages holds a bounded number of them: past the bound a post is
// refused and its message is not queued, whichever thread posts and to whichever of the
// thread's windows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/loop/MessageLoop.h"
#include "tests/platform/loop/LoggingWnd.h"
#include "tests/platform/loop/ManualClockTest.h"

namespace zplat::test {
namespace {

constexpr UINT kWmPosted = WM_USER + 1;

struct PosterCase {
    const char* name;
    bool fromAnotherThread;
};

void PrintTo(const PosterCase& posterCase, std::ostream* os) {
    *os << posterCase.name;
}

const PosterCase kPosters[] = {
    {"FromTheOwnerThread", false},
    {"FromAnotherThread", true},
};

class FullQueue : public ManualClockTest, public ::testing::WithParamInterface<PosterCase> {
protected:
    // Runs post on this thread or on another one, and gives what it gave.
    template <class Post>
    auto Poster(Post post) {
        if (!GetParam().fromAnotherThread) return post();
        decltype(post()) result{};
        std::thread other([&] { result = post(); });
        other.join();
        return result;
    }
};

TEST_P(FullQueue, RefusesPostsPastTheLimitAndQueuesNothingForThem) {
    std::vector<Received> log;
    LoggingWnd wnd(1, &log), sibling(2, &log);  // two windows of one thread share its queue
    ASSERT_TRUE(wnd.CreateTargetWindow());
    ASSERT_TRUE(sibling.CreateTargetWindow());
    log.clear();

    // What the poster got for each of the limit's posts, then for one more to each window.
    const std::vector<BOOL> accepted = Poster([&] {
        std::vector<BOOL> results;
        for (UINT i = 0; i < kPostedMessageLimit; ++i)
            results.push_back(PostMessageA(wnd.m_hWnd, kWmPosted, i, 0));
        results.push_back(PostMessageA(wnd.m_hWnd, kWmPosted, kPostedMessageLimit, 0));
        results.push_back(PostMessageA(sibling.m_hWnd, kWmPosted, kPostedMessageLimit, 0));
        return results;
    });
    ASSERT_EQ(accepted.size(), kPostedMessageLimit + 2u);
    EXPECT_EQ(std::count(accepted.begin(), accepted.end() - 2, TRUE), static_cast<long>(kPostedMessageLimit));
    EXPECT_FALSE(accepted[kPostedMessageLimit]);
    EXPECT_FALSE(accepted[kPostedMessageLimit + 1]);

    EXPECT_TRUE(PumpMessages());
    ASSERT_EQ(log.size(), static_cast<std::size_t>(kPostedMessageLimit));
    for (UINT i = 0; i < kPostedMessageLimit; ++i) {
        EXPECT_EQ(log[i].window, 1);
        EXPECT_EQ(log[i].wParam, i);
    }

    // Once the queue has room again, posts go through.
    EXPECT_TRUE(Poster([&] { return PostMessageA(sibling.m_hWnd, kWmPosted, 0, 0); }));
    EXPECT_TRUE(PumpMessages());
    EXPECT_EQ(log.size(), kPostedMessageLimit + 1u);
}

INSTANTIATE_TEST_SUITE_P(Posters, FullQueue, ::testing::ValuesIn(kPosters),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace zplat::test
