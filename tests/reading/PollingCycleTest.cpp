// The polling cycle on the manual clock: which groups a pass reads, the state table of the two
// timers, and the question when the processor stops answering.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <new>

#include "control/DataManagerTimers.h"
#include "outside/CZARN_Dialog.h"
#include "platform/dialogs/MessageBoxStyles.h"
#include "platform/loop/MessageLoop.h"
#include "platform/loop/MessageMap.h"
#include "tests/support/FakeLinkedControl.h"
#include "tests/support/ReadingFixture.h"
#include "tests/support/ScriptedPresenter.h"

namespace zarn::test {
namespace {

using zplat::AdvanceTime;
using zplat::Duration;

const std::string kOnTimer = "\tINFORMATION! DataManager On Timer";
const std::string kNoBlock = " Erreur lecture Vum\xE8tres 2\n";
const std::string kTooShort = " Erreur lecture Vum\xE8tres 3\n";
const std::string kNoMainFrame = " Erreur lecture Vum\xE8tres 1\n";
const char* const kQuestion = "The processor is not responding.\n Do you want to leave or retry";

// VUMeters at location 1 (4 bytes: L, R), PlugIns at location 3.
constexpr const char* kMeters =
    ":GROUPS;\n0;VUMeters;1;0;4\n1;PlugIns;3;0;1\n:VARS;\nL;2;0;0;0;0\nR;2;0;2;0;1\nFX;1;0;0;1;0\n";

// The host's main window: records WM_CLOSE and whether the registry lock was free then.
class MainFrame : public CWnd {
public:
    void OnClose() {
        ++nCloses;
        bLockFreeAtClose = !zplat::CriticalSectionHeld(pLock);
    }
    int nCloses = 0;
    bool bLockFreeAtClose = false;
    const CRITICAL_SECTION* pLock = nullptr;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MainFrame, CWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

class PollingCycle : public ReadingFixture {
protected:
    // Loads kMeters and lets the start timer start polling at t = 500.
    void StartPolling(const char* pszText = kMeters) {
        processor.fallback = Block({0, 0, 0, 0});
        Load(pszText);
        AdvanceTime(Duration(500));
        processor.requests.clear();
        log.Clear();
    }
    std::vector<std::string> Logged() { return log.Texts(); }

    zplat::ScriptedPresenter user;
};

// The start timer and foreign timers are always passed on to the default handling; a polling
// pass passes its WM_TIMER on only when it ends normally, never from a failure exit.
TEST_F(PollingCycle, OnlyPassesThatEndNormallyHandTheTimerOnToTheDefault) {
    processor.fallback = Block({0, 0, 0, 0});
    Load(kMeters);
    ::SetTimer(ctrl->GetSafeHwnd(), 77, 300, nullptr);
    AdvanceTime(Duration(500));
    EXPECT_EQ(ctrl->defaulted, (std::vector<UINT_PTR>{77, kStartTimerId}));
    ::KillTimer(ctrl->GetSafeHwnd(), 77);

    struct Case {
        const char* pszWhat;
        const char* pszText;
        std::function<void()> arrange;
        bool bDefaulted;
    };
    const Case cases[] = {
        {"a good read", kMeters,
         [&] {
             processor.Script(Block({1, 2, 3, 4}));
         },
         true},
        {"no communication layer", kMeters, [&] { ctrl->m_pCommunicationLayer = nullptr; }, true},
        {"nothing to read", ":GROUPS;\n0;Other;1;0;1\n", [] {}, true},
        {"no block", kMeters, [&] { processor.Script(NoBlock()); }, false},
        {"a short block", kMeters, [&] { processor.Script(Block({1})); }, false},
        {"silent, no boxes", kMeters,
         [&] {
             ctrl->m_bNoMsgBox = true;
             processor.Script(Silent());
         },
         false},
        {"silent, Retry", kMeters,
         [&] {
             processor.Script(Silent());
             user.Press(IDRETRY);
         },
         false},
        {"silent, leaving", kMeters,
         [&] {
             processor.Script(Silent());
             user.Press(IDCANCEL);
         },
         false},
    };
    for (const Case& c : cases) {
        StartPolling(c.pszText);
        ctrl->m_bNoMsgBox = false;
        c.arrange();
        ctrl->defaulted.clear();
        AdvanceTime(Duration(50));
        EXPECT_EQ(ctrl->defaulted,
                  c.bDefaulted ? std::vector<UINT_PTR>{kPollTimerId} : std::vector<UINT_PTR>{})
            << c.pszWhat;
        ExpectLockReleased();
    }
}

TEST_F(PollingCycle, AnOrdinaryPassReadsVUMetersAndSpreadsTheBlock) {
    FakeLinkedControl meter;
    StartPolling();
    ctrl->LinkToVariable("R", 0, "meter", meter.AsLinkPointer());
    log.Clear();
    processor.Script(Block({1, 2, 3, 4, 99}));  // the extra byte is ignored
    AdvanceTime(Duration(50));

    EXPECT_EQ(TakeReadLocations(), std::vector<int>{1});
    EXPECT_EQ(Values("L"), (std::vector<LONG>{1, 2}));
    EXPECT_EQ(Values("R"), (std::vector<LONG>{3, 4}));
    ASSERT_EQ(meter.shown.size(), 1u);  // only linked variables refresh
    EXPECT_EQ(meter.shown[0].values, (std::vector<LONG>{3, 4}));
    EXPECT_EQ(Logged(), std::vector<std::string>{kOnTimer});
    EXPECT_EQ(ctrl->TimesOf(kPollTimerId), std::vector<long long>{550});
    ExpectLockReleased();
}

TEST_F(PollingCycle, TheStartTimerStartsPollingEvery50ms) {
    processor.fallback = Block({0, 0, 0, 0});
    Load(kMeters);
    AdvanceTime(Duration(650));
    EXPECT_EQ(ctrl->TimesOf(kStartTimerId), std::vector<long long>{500});  // killed after its first expiry
    EXPECT_EQ(ctrl->TimesOf(kPollTimerId), (std::vector<long long>{550, 600, 650}));
}

TEST_F(PollingCycle, EveryTwentiethReadAlsoReadsPlugInsInALaterSlot) {
    StartPolling();
    processor.fallback = Block({5, 5, 5, 5});
    AdvanceTime(Duration(50 * 19));
    EXPECT_EQ(TakeReadLocations(), std::vector<int>(19, 1));
    AdvanceTime(Duration(50));  // the 20th read: PlugIns follows in the same pass
    EXPECT_EQ(TakeReadLocations(), (std::vector<int>{1, 3}));
    EXPECT_EQ(Values("FX"), std::vector<LONG>{5});
    EXPECT_EQ(ctrl->m_nCycleCount, 1);  // the PlugIns read counted too
    AdvanceTime(Duration(50 * 18));
    EXPECT_EQ(TakeReadLocations(), (std::vector<int>(18, 1)));
    AdvanceTime(Duration(50));
    EXPECT_EQ(TakeReadLocations(), (std::vector<int>{1, 3}));
}

TEST_F(PollingCycle, PlugInsInAnEarlierSlotIsReadAtTheStartOfTheNextPass) {
    StartPolling(":GROUPS;\n0;PlugIns;3;0;1\n1;VUMeters;1;0;2\n:VARS;\nFX;1;0;0;0;0\nL;2;0;0;1;0\n");
    processor.fallback = Block({7, 7});
    AdvanceTime(Duration(50 * 20));
    EXPECT_EQ(TakeReadLocations(), std::vector<int>(20, 1));
    EXPECT_TRUE(ctrl->m_bReadPlugIns);
    AdvanceTime(Duration(50));  // PlugIns only: the pass ends before VUMeters
    EXPECT_EQ(TakeReadLocations(), std::vector<int>{3});
    AdvanceTime(Duration(50));
    EXPECT_EQ(TakeReadLocations(), std::vector<int>{1});
}

TEST_F(PollingCycle, OnlyTheFirstOfTwoVUMetersGroupsIsRead) {
    StartPolling(":GROUPS;\n0;Other;9;0;1\n2;VUMeters;1;0;0\n3;VUMeters;2;0;0\n");
    AdvanceTime(Duration(150));
    EXPECT_EQ(TakeReadLocations(), (std::vector<int>{1, 1, 1}));
}

TEST_F(PollingCycle, WithoutVUMetersPassesReadAndLogNothing) {
    StartPolling(":GROUPS;\n0;vumeters;1;0;1\n1;PlugIns;3;0;1\n");
    AdvanceTime(Duration(50 * 45));
    EXPECT_TRUE(processor.requests.empty());  // PlugIns waits for 20 successful reads that never come
    EXPECT_TRUE(Logged().empty());
    ExpectLockReleased();
}

TEST_F(PollingCycle, WithoutCommunicationLayerPassesGoOn) {
    StartPolling();
    ctrl->m_pCommunicationLayer = nullptr;
    AdvanceTime(Duration(100));
    EXPECT_TRUE(processor.requests.empty());
    EXPECT_EQ(ctrl->TimesOf(kPollTimerId).size(), 2u);
}

TEST_F(PollingCycle, NoBlockRestartsThroughTheStartTimer) {
    StartPolling();
    processor.Script(NoBlock());
    processor.fallback = Block({1, 1, 1, 1});
    AdvanceTime(Duration(50));  // t = 550: no block
    EXPECT_EQ(Logged(), (std::vector<std::string>{kOnTimer, kNoBlock}));
    ExpectLockReleased();
    AdvanceTime(Duration(100));  // start timer at 600, polling again at 650
    EXPECT_EQ(ctrl->TimesOf(kStartTimerId), (std::vector<long long>{500, 600}));
    EXPECT_EQ(ctrl->TimesOf(kPollTimerId), (std::vector<long long>{550, 650}));
    EXPECT_EQ(Values("L"), (std::vector<LONG>{1, 1}));
}

TEST_F(PollingCycle, AShortBlockIsRefusedAndPollingGoesOn) {
    StartPolling();
    ctrl->SetSingleValue("", "R", 42, 1);
    log.Clear();
    processor.Script(Block({9, 9, 9}));  // the group's members take 4
    AdvanceTime(Duration(50));
    EXPECT_EQ(Logged(), (std::vector<std::string>{kOnTimer, kTooShort}));
    EXPECT_EQ(Values("L"), (std::vector<LONG>{0, 0}));
    EXPECT_EQ(Values("R"), (std::vector<LONG>{0, 42}));
    processor.fallback = Block({1, 2, 3, 4});
    AdvanceTime(Duration(50));
    EXPECT_EQ(Values("R"), (std::vector<LONG>{3, 4}));
    EXPECT_EQ(ctrl->m_nCycleCount, 1);  // a refused block does not count
    ExpectLockReleased();
}

TEST_F(PollingCycle, MembersWithoutValuesTakeNoBytesButStillRefresh) {
    FakeLinkedControl meter;
    StartPolling(
        ":GROUPS;\n0;VUMeters;1;0;2\n:VARS;\nA;1;0;0;0;0\nEMPTY;0;0;0;0;1\nNEG;-3;0;0;0;2\nB;1;0;0;0;3\n");
    ctrl->LinkToVariable("EMPTY", 0, "meter", meter.AsLinkPointer());
    processor.Script(Block({8, 9}));
    AdvanceTime(Duration(50));
    EXPECT_EQ(Values("A"), std::vector<LONG>{8});
    EXPECT_EQ(Values("B"), std::vector<LONG>{9});
    EXPECT_EQ(meter.shown.size(), 1u);
}

TEST_F(PollingCycle, SilentProcessorWithoutBoxesRetriesEverySecondUntilResumed) {
    tools.information["NoMsgBox"] = "TRUE";
    ctrl->SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
    StartPolling();
    processor.Script(Silent());
    processor.fallback = Block({1, 1, 1, 1});
    AdvanceTime(Duration(50));  // 550: error 54
    EXPECT_TRUE(user.shown.empty());
    AdvanceTime(Duration(2000));  // answers again, but the period stays 1000
    EXPECT_EQ(ctrl->TimesOf(kPollTimerId), (std::vector<long long>{550, 1550, 2550}));
    ctrl->ResumeRead();
    AdvanceTime(Duration(100));
    EXPECT_EQ(ctrl->TimesOf(kPollTimerId), (std::vector<long long>{550, 1550, 2550, 2600, 2650}));
    EXPECT_EQ(Logged(), std::vector<std::string>(5, kOnTimer));
    ExpectLockReleased();
}

TEST_F(PollingCycle, TheSystemQuestionAnsweredRetryPollsOnAt50ms) {
    StartPolling();
    processor.Script(Silent());
    processor.fallback = Block({1, 1, 1, 1});
    user.Then([this](const zplat::MessageBoxRequest&) {
        EXPECT_EQ(zplat::CriticalSectionDepth(&ctrl->m_csAccess), 1);  // held across the question
        return IDRETRY;
    });
    AdvanceTime(Duration(50));
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown[0].strText, kQuestion);
    EXPECT_EQ(user.shown[0].uStyle, 4101u);
    EXPECT_FALSE(user.shown[0].bHostStyled);
    ExpectLockReleased();
    AdvanceTime(Duration(100));
    EXPECT_EQ(ctrl->TimesOf(kPollTimerId), (std::vector<long long>{550, 600, 650}));
    EXPECT_EQ(Logged(), std::vector<std::string>(3, kOnTimer));
}

TEST_F(PollingCycle, TheHostStyledQuestionComesWithStyle5AndRetryAsDefault) {
    tools.information["MESSAGEBOX"] = "blue frame";
    StartPolling();
    processor.Script(Silent());
    user.Press(IDRETRY);
    AdvanceTime(Duration(50));
    ASSERT_EQ(user.shown.size(), 1u);
    const zplat::MessageBoxRequest& box = user.shown[0];
    EXPECT_TRUE(box.bHostStyled);
    EXPECT_EQ(box.strHostStyle, "blue frame");
    EXPECT_EQ(box.uStyle, 5u);
    EXPECT_EQ(box.nDefaultButton, IDRETRY);
    EXPECT_EQ(box.strCaption, "");
    EXPECT_EQ(box.strText, kQuestion);
    EXPECT_EQ(box.hOwner, ctrl->GetSafeHwnd());
}

TEST_F(PollingCycle, LeavingClosesTheMainFrameAfterTheLockIsReleased) {
    MainFrame frame;
    frame.CreateTargetWindow();
    frame.pLock = &ctrl->m_csAccess;
    tools.tools["MAINFRAMEWND"] = static_cast<CWnd*>(&frame);
    for (bool bHostStyled : {false, true}) {
        if (bHostStyled) tools.information["MESSAGEBOX"] = "style";
        StartPolling();
        processor.Script(Silent());
        user.Press(IDCANCEL);
        AdvanceTime(Duration(50));
        EXPECT_EQ(frame.nCloses, bHostStyled ? 2 : 1);
        EXPECT_TRUE(frame.bLockFreeAtClose);
        const auto polls = ctrl->TimesOf(kPollTimerId).size();
        AdvanceTime(Duration(500));
        EXPECT_EQ(ctrl->TimesOf(kPollTimerId).size(), polls);  // polling has stopped
        EXPECT_EQ(Logged(), std::vector<std::string>{kOnTimer});
        ExpectLockReleased();
    }
}

TEST_F(PollingCycle, DestroyingTheWindowInsideTheQuestionEndsItAndThePass) {
    MainFrame frame;
    frame.CreateTargetWindow();
    tools.tools["MAINFRAMEWND"] = static_cast<CWnd*>(&frame);
    for (bool bHostStyled : {false, true}) {
        SCOPED_TRACE(bHostStyled ? "host-styled question" : "system question");
        if (bHostStyled) tools.information["MESSAGEBOX"] = "style";
        if (ctrl->GetSafeHwnd() == nullptr) ctrl->CreateControlWindow();
        StartPolling();
        processor.Script(Silent());
        // The host destroys the control's window from the question's loop; the user's answer
        // that comes after it counts for nothing.
        user.Then([this](const zplat::MessageBoxRequest&) {
            EXPECT_EQ(zplat::CriticalSectionDepth(&ctrl->m_csAccess), 1);
            ctrl->DestroyWindow();
            return IDCANCEL;
        });
        AdvanceTime(Duration(50));
        ASSERT_EQ(user.shown.size(), bHostStyled ? 2u : 1u);
        EXPECT_EQ(frame.nCloses, 0);
        EXPECT_EQ(Logged(), std::vector<std::string>{kOnTimer});
        ExpectLockReleased();
        log.Clear();
        AdvanceTime(Duration(2000));  // no timer of the control is left
        EXPECT_TRUE(Logged().empty());
    }
}

// Memory that runs out while the question is put: nothing leaves the timer into the host's
// loop, nobody chose to leave, so the control retries on its own once a second.
TEST_F(PollingCycle, AQuestionThatRunsOutOfMemoryRetriesEverySecond) {
    for (bool bHostStyled : {false, true}) {
        SCOPED_TRACE(bHostStyled ? "host-styled question" : "system question");
        if (bHostStyled) tools.information["MESSAGEBOX"] = "style";
        ctrl->firings.clear();
        StartPolling();
        const long long nStart = clock.Now().time_since_epoch() / std::chrono::milliseconds(1);
        processor.Script(Silent());
        user.Then([](const zplat::MessageBoxRequest&) -> int { throw std::bad_alloc(); });
        EXPECT_NO_THROW(AdvanceTime(Duration(50)));
        ExpectLockReleased();
        EXPECT_EQ(
            Logged(),
            (std::vector<std::string>{
                kOnTimer, "\tERROR! DataManager On Timer: out of memory for the question, retrying\n"}));
        AdvanceTime(Duration(1000));
        EXPECT_EQ(ctrl->TimesOf(kPollTimerId), (std::vector<long long>{nStart + 50, nStart + 1050}));
        ctrl->SuspendRead();
    }
}

// The host destroys the control's window from inside the read that answers error 54: nobody is
// left to ask, whichever way the host wants its boxes (a host-styled box would otherwise come
// with no owner), and no timer is left.
TEST_F(PollingCycle, AWindowDestroyedInsideTheSilentReadAsksNothing) {
    struct Case {
        const char* pszWhat;
        const char* pszKey;  // the information the host gives, if any
        const char* pszValue;
    };
    const Case cases[] = {
        {"system question", nullptr, nullptr},
        {"host-styled question", "MESSAGEBOX", "style"},
        {"no boxes", "NoMsgBox", "TRUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ctrl = std::make_unique<TimerLoggingCtrl>();
        ctrl->CreateControlWindow();
        tools.information.clear();
        if (c.pszKey != nullptr) tools.information[c.pszKey] = c.pszValue;
        ctrl->SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
        StartPolling();
        user.shown.clear();
        processor.Script(Silent());
        processor.onRead = [this] { ctrl->DestroyWindow(); };
        AdvanceTime(Duration(50));
        processor.onRead = nullptr;
        EXPECT_TRUE(user.shown.empty());
        EXPECT_EQ(Logged(), std::vector<std::string>{kOnTimer});
        ExpectLockReleased();
        log.Clear();
        AdvanceTime(Duration(2000));
        EXPECT_TRUE(Logged().empty());
    }
}

TEST_F(PollingCycle, LeavingWithoutAMainFrameLogsAndStops) {
    StartPolling();
    processor.Script(Silent());
    user.Press(IDCANCEL);
    AdvanceTime(Duration(50));
    EXPECT_EQ(Logged(), (std::vector<std::string>{kOnTimer, kNoMainFrame}));
    AdvanceTime(Duration(500));
    EXPECT_EQ(ctrl->TimesOf(kPollTimerId).size(), 1u);
    ExpectLockReleased();
    ctrl->ResumeRead();  // until the host resumes
    processor.fallback = Block({1, 1, 1, 1});
    AdvanceTime(Duration(50));
    EXPECT_EQ(ctrl->TimesOf(kPollTimerId).size(), 2u);
}

TEST_F(PollingCycle, LeavingWithoutCommonToolsLogsAndStops) {
    StartPolling();
    ctrl->m_pCommonTools = nullptr;
    processor.Script(Silent());
    user.Press(IDCANCEL);
    AdvanceTime(Duration(50));
    EXPECT_EQ(Logged(), (std::vector<std::string>{kOnTimer, kNoMainFrame}));
}

TEST_F(PollingCycle, TheHostMayCallInAndPollingMayNestWhileTheQuestionIsOpen) {
    StartPolling();
    processor.Script(Silent());
    processor.fallback = Block({6, 6, 6, 6});
    int nDepthAfterNestedPass = -1;
    user.Then([&](const zplat::MessageBoxRequest&) {
        // A host call from the question's loop re-enters the lock on the same thread.
        ctrl->SetSingleValue("", "L", 77, 0);
        EXPECT_EQ(ctrl->GetSingleValue("l", 0), 77);
        // A description load re-arms the start timer; its expiry starts polling, and a polling
        // pass runs nested inside the question.
        ctrl->ExtractVariableFromCsvData(kMeters);
        processor.requests.clear();
        AdvanceTime(Duration(550));
        nDepthAfterNestedPass = zplat::CriticalSectionDepth(&ctrl->m_csAccess);
        EXPECT_EQ(TakeReadLocations(), std::vector<int>{1});
        return IDRETRY;
    });
    AdvanceTime(Duration(50));
    EXPECT_EQ(nDepthAfterNestedPass, 1);  // the outer pass still held it, once
    EXPECT_EQ(Values("L"), (std::vector<LONG>{6, 6}));
    ExpectLockReleased();
    AdvanceTime(Duration(50));  // Retry re-armed polling at 50 ms
    EXPECT_EQ(TakeReadLocations(), std::vector<int>{1});
}

// Passes after the first keep what they need of the members beside the group; a variable that
// the host grows from the question's loop, or that is redescribed between passes, must still
// get exactly its bytes.
TEST_F(PollingCycle, PassesFollowVariablesChangedInTheQuestionsLoopAndBetweenPasses) {
    StartPolling();
    processor.Script(Block({1, 2, 3, 4}));
    AdvanceTime(Duration(50));
    ASSERT_EQ(Values("R"), (std::vector<LONG>{3, 4}));

    processor.Script(Silent());
    user.Then([&](const zplat::MessageBoxRequest&) {
        ctrl->SetSingleValue("", "R", 99, 40);  // R's values move to a larger array
        return IDRETRY;
    });
    AdvanceTime(Duration(50));
    processor.Script(Block({7, 8, 9, 10}));
    AdvanceTime(Duration(50));
    EXPECT_EQ(Values("L"), (std::vector<LONG>{7, 8}));
    EXPECT_EQ(Values("R"), (std::vector<LONG>{9, 10}));
    EXPECT_EQ(ctrl->GetSingleValue("R", 40), 99);

    Variable("L")->m_sValueCount = static_cast<SHORT>(3);  // as a description redescribes it
    processor.Script(Block({11, 12, 13, 14, 15}));
    AdvanceTime(Duration(50));
    EXPECT_EQ(Values("L"), (std::vector<LONG>{11, 12, 13}));
    EXPECT_EQ(Values("R"), (std::vector<LONG>{14, 15}));
    ExpectLockReleased();
}

// A second description puts a larger VUMeters group in slot 0 with the variables redescribed
// and one more; the replaced group keeps them as members but is no longer read. Passes spread
// the new group, and follow a member linked between them and the block ending inside a member.
TEST_F(PollingCycle, PassesFollowAReplacedLargerGroupAndMembersLinkedBetweenPasses) {
    StartPolling();
    processor.Script(Block({1, 2, 3, 4}));
    AdvanceTime(Duration(50));
    ASSERT_EQ(Values("L"), (std::vector<LONG>{1, 2}));

    Load(":GROUPS;\n0;VUMeters;1;0;6\n:VARS;\nR;3;0;0;0;0\nL;1;0;3;0;1\nN;2;0;4;0;2\n");
    processor.requests.clear();
    processor.Script(Block({10, 11, 12, 13, 14, 15}));
    AdvanceTime(Duration(50));
    EXPECT_EQ(Values("R"), (std::vector<LONG>{10, 11, 12}));
    EXPECT_EQ(Values("L"), (std::vector<LONG>{13}));
    EXPECT_EQ(ctrl->GetSingleValue("L", 1), 2);  // the value past its count keeps its own
    EXPECT_EQ(Values("N"), (std::vector<LONG>{14, 15}));

    FakeLinkedControl meter;
    ctrl->LinkToVariable("L", 0, "meter", meter.AsLinkPointer());
    processor.Script(Block({20, 21, 22, 23, 24, 25}));
    AdvanceTime(Duration(50));
    EXPECT_EQ(Values("L"), (std::vector<LONG>{23}));
    ASSERT_EQ(meter.shown.size(), 1u);
    EXPECT_EQ(meter.shown[0].values, (std::vector<LONG>{23, 2}));

    // N redescribed larger between passes: the group's block grows with it.
    Variable("N")->m_sValueCount = static_cast<SHORT>(4);
    processor.Script(Block({30, 31, 32, 33, 34, 35, 36, 37}));
    AdvanceTime(Duration(50));
    EXPECT_EQ(Values("N"), (std::vector<LONG>{34, 35, 36, 37}));
    EXPECT_EQ(Values("R"), (std::vector<LONG>{30, 31, 32}));
    ExpectLockReleased();
}

TEST_F(PollingCycle, SuspendStopsPollingButNotAnArmedStartTimer) {
    processor.fallback = Block({0, 0, 0, 0});
    Load(kMeters);
    ctrl->SuspendRead();  // start timer armed: polling starts all the same
    AdvanceTime(Duration(600));
    EXPECT_EQ(ctrl->TimesOf(kPollTimerId), (std::vector<long long>{550, 600}));
    ctrl->SuspendRead();
    AdvanceTime(Duration(500));
    EXPECT_EQ(ctrl->TimesOf(kPollTimerId).size(), 2u);
    ctrl->ResumeRead();
    AdvanceTime(Duration(50));
    EXPECT_EQ(ctrl->TimesOf(kPollTimerId).back(), 1150);
}

TEST_F(PollingCycle, AFailedReadNeitherCountsNorRestoresThePlugInsFlag) {
    StartPolling();
    processor.fallback = Block({1, 1, 1, 1});
    AdvanceTime(Duration(50 * 19));
    processor.Script(Block({1}));  // refused: too short
    AdvanceTime(Duration(50));
    EXPECT_EQ(ctrl->m_nCycleCount, 19);
    EXPECT_FALSE(ctrl->m_bReadPlugIns);
    processor.requests.clear();
    AdvanceTime(Duration(50));
    EXPECT_EQ(TakeReadLocations(), (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace zarn::test
