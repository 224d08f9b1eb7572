// Message-map entries for controls' notifications: a WM_COMMAND entry takes only its code and
// control id, a WM_NOTIFY entry only the code and id of the NMHDR, and its handler gives the result.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/CWnd.h"
#include "platform/loop/MessageMap.h"
#include "tests/platform/loop/ManualClockTest.h"

namespace zplat::test {
namespace {

using ::testing::ElementsAreArray;

// Neither code is 0, which is the code the ON_COMMAND entry answers to, so the three entries for
// id 10 differ by code alone.
constexpr WORD kCodeA = 5;
// Wider than a byte: cut to eight bits it would become 0 and reach OnCommandTen instead.
constexpr WORD kCodeB = 0x200;
// Unsigned subtraction wraps, giving 0xFFFFFFFB for a 32-bit UINT, so the entry must compare the
// full width of the code.
constexpr UINT kNotifyCode = 0U - 5U;

// Each handler logs its own text, so a test sees which entry matched as well as that one did.
class CParentWnd : public CWnd {
public:
    std::vector<std::string> calls;
    void OnCommandTen() { calls.push_back("command 10"); }
    void OnCodeATen() { calls.push_back("A 10"); }
    void OnCodeBTen() { calls.push_back("B 10"); }
    void OnCodeAEleven() { calls.push_back("A 11"); }
    void OnCodeAStatic() { calls.push_back("A static"); }
    // The result 77 can't be confused with the 0 that an unmatched notification returns.
    void OnNotifyTen(NMHDR* pHeader, LRESULT* pResult) {
        calls.push_back("notify 10 from " + std::to_string(pHeader->idFrom));
        *pResult = 77;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
    ON_COMMAND(10, OnCommandTen)
    ON_CONTROL(kCodeA, 10, OnCodeATen)
    ON_CONTROL(kCodeB, 10, OnCodeBTen)
    ON_CONTROL(kCodeA, 11, OnCodeAEleven)
    ON_CONTROL(kCodeA, -1, OnCodeAStatic)
    ON_NOTIFY(kNotifyCode, 10, OnNotifyTen)
END_MESSAGE_MAP()

class ControlEntries : public ManualClockTest {};

TEST_F(ControlEntries, ACommandEntryTakesOnlyItsCodeAndId) {
    struct Case {
        WORD wCode;
        WORD wId;
        std::vector<std::string> calls;
    };
    // The id -1 in the map is 0xFFFF once held in a WORD, hence the last case. The cases with no
    // calls pair a known id with another entry's code, or a known code with an unknown id.
    const std::vector<Case> cases = {
        {0, 10, {"command 10"}}, {kCodeA, 10, {"A 10"}},
        {kCodeB, 10, {"B 10"}},  {kCodeA, 11, {"A 11"}},
        {kCodeB, 11, {}},        {0, 11, {}},
        {kCodeA, 12, {}},        {kCodeA, 0xFFFF, {"A static"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.wCode << ", id " << c.wId);
        // A new window for each case starts with an empty log.
        CParentWnd wnd;
        ASSERT_TRUE(wnd.CreateTargetWindow());
        // The id goes in the low word and the code in the high word: code 0x200 with id 10 gives
        // 0x0200000A.
        wnd.SendMessage(WM_COMMAND, MAKEWPARAM(c.wId, c.wCode), 0);
        EXPECT_THAT(wnd.calls, ElementsAreArray(c.calls));
    }
}

TEST_F(ControlEntries, ANotifyEntryTakesTheHeadersCodeAndIdAndGivesTheHandlersResult) {
    CParentWnd wnd;
    ASSERT_TRUE(wnd.CreateTargetWindow());
    NMHDR header{nullptr, 10, kNotifyCode};
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 10, reinterpret_cast<LPARAM>(&header)), 77);
    // Only the code changes here; the id still matches the entry.
    header.code = kNotifyCode - 1;
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 10, reinterpret_cast<LPARAM>(&header)), 0);
    header = {nullptr, 11, kNotifyCode};
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 11, reinterpret_cast<LPARAM>(&header)), 0);
    // A notification without its header matches nothing.
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 10, 0), 0);
    // The log spans all four sends, so exactly one of them reached the handler.
    EXPECT_THAT(wnd.calls, ElementsAreArray({"notify 10 from 10"}));
}

}  // namespace
}  // namespace zplat::test
