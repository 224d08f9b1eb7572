// Message maps: which handler a message reaches through a class and its bases, registered
// messages read when they arrive, and what reaches the default procedure.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/CWnd.h"
#include "platform/loop/MessageMap.h"
#include "platform/loop/RegisteredMessages.h"
#include "tests/platform/loop/LoggingWnd.h"
#include "tests/platform/loop/ManualClockTest.h"

namespace zplat::test {
namespace {

using ::testing::ElementsAre;

// Set as a module would set them; the maps below only name the variables.
UINT g_uPing = 0;
// Stays 0 through window creation in every test here; one test registers it afterwards to show
// when the entry reads it.
UINT g_uLate = 0;

constexpr UINT kWmFirst = WM_USER + 1;
constexpr UINT kWmSecond = WM_USER + 2;
constexpr UINT kWmUnhandled = WM_USER + 9;

// Each handler appends its class and name, so tests can tell which class's handler ran even where
// both declare OnFirst. It is shared by all tests and relies on the fixture's constructor to empty
// it.
std::vector<std::string> g_calls;

class CMyWnd : public CWnd {
public:
    LRESULT OnPing(WPARAM wParam, LPARAM) {
        g_calls.push_back("CMyWnd::OnPing");
        // The result depends on wParam, so a test also sees that the argument arrived: 5 gives
        // 105.
        return 100 + static_cast<LRESULT>(wParam);
    }
    LRESULT OnFirst(WPARAM, LPARAM) {
        g_calls.push_back("CMyWnd::OnFirst");
        return 1;
    }
    LRESULT OnLate(WPARAM, LPARAM) {
        g_calls.push_back("CMyWnd::OnLate");
        return 7;
    }
    void OnTimer(UINT_PTR id) { g_calls.push_back("CMyWnd::OnTimer " + std::to_string(id)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
    ON_WM_TIMER()
    ON_REGISTERED_MESSAGE(g_uPing, OnPing)
    ON_MESSAGE(kWmFirst, OnFirst)
    ON_REGISTERED_MESSAGE(g_uLate, OnLate)
END_MESSAGE_MAP()

class CDerivedWnd : public CMyWnd {
public:
    // This hides CMyWnd::OnFirst rather than overriding it, since neither is virtual. The map
    // entry below, not a virtual call, is what makes a CDerivedWnd use this one.
    LRESULT OnFirst(WPARAM, LPARAM) {
        g_calls.push_back("CDerivedWnd::OnFirst");
        return 11;
    }
    LRESULT OnSecond(WPARAM, LPARAM) {
        g_calls.push_back("CDerivedWnd::OnSecond");
        return 12;
    }
    void OnSize(UINT nType, int cx, int cy) {
        g_calls.push_back("CDerivedWnd::OnSize " + std::to_string(nType) + " " + std::to_string(cx) + "x" +
                          std::to_string(cy));
    }
    DECLARE_MESSAGE_MAP()
};

// Naming CMyWnd as the base is what lets messages without an entry here, such as g_uPing and
// WM_TIMER, go on to its map.
BEGIN_MESSAGE_MAP(CDerivedWnd, CMyWnd)
    ON_MESSAGE(kWmFirst, OnFirst)
    ON_MESSAGE(kWmSecond, OnSecond)
    ON_WM_SIZE()
END_MESSAGE_MAP()

class MessageMaps : public ManualClockTest {
protected:
    MessageMaps() {
        g_calls.clear();
        g_uPing = RegisterWindowMessageA("ZARN.Test.MessageMaps.Ping");
        g_uLate = 0;
    }
    // Puts the variable back to 0 so that an id registered by one test doesn't outlive it. g_uPing
    // needs no reset because the constructor assigns it each time.
    ~MessageMaps() override { g_uLate = 0; }
};

struct Delivery {
    const char* name;
    // A function rather than a value: the table is built before any fixture has registered
    // g_uPing, so a stored value would be 0. Calling it in the test body reads the id as it is by
    // then.
    UINT (*message)();
    WPARAM wParam;
    LPARAM lParam;
    LRESULT expected;
    const char* handler;  // null: no handler of ours
};

// In the size case the low word of lParam is the width and the high word the height, so (480 <<
// 16) | 640 must arrive as cx 640 and cy 480, with wParam 2 as nType.
const Delivery kDerivedDeliveries[] = {
    {"OwnEntryHidesTheBasesOne", [] { return kWmFirst; }, 0, 0, 11, "CDerivedWnd::OnFirst"},
    {"OwnEntry", [] { return kWmSecond; }, 0, 0, 12, "CDerivedWnd::OnSecond"},
    {"BaseRegisteredEntry", [] { return g_uPing; }, 5, 0, 105, "CMyWnd::OnPing"},
    {"BaseTimerEntry", [] { return WM_TIMER; }, 8888, 0, 0, "CMyWnd::OnTimer 8888"},
    {"SizeEntrySplitsLParam", [] { return WM_SIZE; }, 2, (480 << 16) | 640, 0,
     "CDerivedWnd::OnSize 2 640x480"},
    {"NoEntryGivesZero", [] { return kWmUnhandled; }, 0, 0, 0, nullptr},
};

class DerivedMap : public MessageMaps, public ::testing::WithParamInterface<Delivery> {};

TEST_P(DerivedMap, MessageReachesTheMostDerivedEntry) {
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    const Delivery& d = GetParam();
    EXPECT_EQ(wnd.SendMessage(d.message(), d.wParam, d.lParam), d.expected);
    if (d.handler != nullptr)
        EXPECT_THAT(g_calls, ElementsAre(d.handler));
    else
        EXPECT_TRUE(g_calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Deliveries, DerivedMap, ::testing::ValuesIn(kDerivedDeliveries),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(MessageMaps, ABaseClassWindowUsesItsOwnEntries) {
    CMyWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    EXPECT_EQ(wnd.SendMessage(kWmFirst), 1);
    // Only CDerivedWnd's map has this entry. Lookup goes from a class to its bases and not the
    // other way, so a plain CMyWnd gives 0 and logs nothing.
    EXPECT_EQ(wnd.SendMessage(kWmSecond), 0);
    EXPECT_THAT(g_calls, ElementsAre("CMyWnd::OnFirst"));
}

TEST_F(MessageMaps, ARegisteredEntryReadsItsVariableWhenTheMessageArrives) {
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    // While the variable is 0 the entry matches nothing, not even message 0.
    EXPECT_EQ(wnd.SendMessage(WM_NULL), 0);
    EXPECT_TRUE(g_calls.empty());

    // The window already exists at this point, so getting 7 below shows that the entry refers to
    // the variable and holds no copy of its earlier 0.
    g_uLate = RegisterWindowMessageA("ZARN.Test.MessageMaps.Late");
    ASSERT_NE(g_uLate, 0u);
    EXPECT_EQ(wnd.SendMessage(g_uLate), 7);
    EXPECT_THAT(g_calls, ElementsAre("CMyWnd::OnLate"));
}

TEST_F(MessageMaps, AnUnhandledCloseDestroysTheWindow) {
    LoggingWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    // Kept aside because m_hWnd is null once the window is destroyed, and IsWindow needs the old
    // handle.
    const HWND hwnd = wnd.m_hWnd;
    EXPECT_EQ(wnd.SendMessage(WM_CLOSE), 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    // LoggingWnd records a message before passing it on, so WM_CLOSE comes ahead of the two
    // messages its default handling causes. Time and depth are 0 because the clock never moves and
    // SendMessage is called outside any loop.
    EXPECT_THAT(wnd.Log(), ElementsAre(Received{0, WM_CLOSE, 0, 0, 0}, Received{0, WM_DESTROY, 0, 0, 0},
                                       Received{0, WM_NCDESTROY, 0, 0, 0}));
}

// Closes only when allowed; records what its default procedure is given.
class CGuardedWnd : public CWnd {
public:
    void OnClose() {
        // Without the call to Default() the close ends here and the window stays open.
        if (m_allowClose) Default();
    }
    // Sends itself another message first, then leaves its own to the default procedure.
    LRESULT OnOuter(WPARAM, LPARAM) {
        // The arguments differ from those the test sends to this handler (1 and 10), so a mix-up
        // of the two messages would show in every recorded field.
        SendMessage(kWmSecond, 2, 20);
        return Default();
    }
    // Both messages without an entry and calls to Default() arrive here, so m_defaults holds them
    // in the order they came.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        m_defaults.push_back({message, wParam, lParam});
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
    struct Seen {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool operator==(const Seen&) const = default;
        friend void PrintTo(const Seen& seen, std::ostream* os) {
            *os << "{message 0x" << std::hex << seen.message << std::dec << ", " << seen.wParam << ", "
                << seen.lParam << "}";
        }
    };
    bool m_allowClose = false;
    std::vector<Seen> m_defaults;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGuardedWnd, CWnd)
    ON_WM_CLOSE()
    ON_MESSAGE(kWmFirst, OnOuter)
END_MESSAGE_MAP()

TEST_F(MessageMaps, DefaultInsideAHandlerGetsTheMessageBeingHandled) {
    CGuardedWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    wnd.m_defaults.clear();  // its WM_CREATE
    // kWmSecond has no entry, so it reaches DefWindowProc directly, inside OnOuter; then
    // OnOuter's Default() must pass on kWmFirst, not the nested message.
    wnd.SendMessage(kWmFirst, 1, 10);
    // The nested message is recorded first because SendMessage returns only after it has been
    // handled, and Default() runs after that.
    EXPECT_THAT(wnd.m_defaults,
                ElementsAre(CGuardedWnd::Seen{kWmSecond, 2, 20}, CGuardedWnd::Seen{kWmFirst, 1, 10}));
}

TEST_F(MessageMaps, AHandlerDecidesWhetherDefaultClosesTheWindow) {
    CGuardedWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    wnd.SendMessage(WM_CLOSE);
    EXPECT_TRUE(IsWindow(wnd.m_hWnd));
    wnd.m_allowClose = true;
    wnd.SendMessage(WM_CLOSE);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

TEST_F(MessageMaps, DefaultOutsideAnyHandlerGivesZeroAndDoesNothing) {
    CGuardedWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    wnd.m_defaults.clear();  // its WM_CREATE
    // Called from the test body, where no message is being handled, so there is nothing to pass on
    // and DefWindowProc must not be reached.
    EXPECT_EQ(wnd.Default(), 0);
    EXPECT_TRUE(wnd.m_defaults.empty());
    EXPECT_TRUE(IsWindow(wnd.m_hWnd));
}

}  // namespace
}  // namespace zplat::test
