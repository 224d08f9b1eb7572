// The host destroys the control at every step of a polling pass, from inside whatever loop runs
// there, both by releasing its last reference and by destroying the control's window. Each case
// runs the host's own loop on the manual clock to its end and checks that nothing crashed or was
// used after it went (the sanitizer and valgrind runs), that the lock is free, that no timer of
// the dead window fired, that no question came from it, that the host's loop went on, and that a
// new control made in the same process works.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/com/ComRuntime.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/MessageBoxStyles.h"
#include "platform/loop/MessageLoop.h"
#include "platform/loop/RegisteredMessages.h"
#include "platform/loop/WindowFunctions.h"
#include "tests/reliability/ReliabilityHost.h"
#include "tests/reliability/Watchdog.h"
#include "tests/support/WindowHook.h"
#include "ui/ViewerTemplate.h"

namespace zarn::reliability {
namespace {

using zplat::AdvanceTime;
using zplat::Duration;

enum class Way { ReleaseLastReference, DestroyWindow };

constexpr UINT_PTR kHeartbeatTimer = 1;  // the host's own timer: its loop must go on
constexpr UINT_PTR kEndTimer = 2;        // ends the host's loop
constexpr UINT_PTR kStepTimer = 3;       // a step's own moment
constexpr UINT kHeartbeatMs = 100;
constexpr UINT kEndMs = 3000;
constexpr int kEndCode = 7;
const std::string kOnTimer = "\tINFORMATION! DataManager On Timer";

UINT Registered(const char* pszText) {
    return RegisterWindowMessageA(pszText);
}

long long NowMs() {
    return std::chrono::duration_cast<Duration>(zplat::CurrentClock().Now().time_since_epoch()).count();
}

class Destruction : public ReliabilityHost,
                    public ::testing::WithParamInterface<std::tuple<std::size_t, Way>> {
public:
    // One step of a pass: where the destruction comes, and how the host gets there.
    struct Step {
        const char* pszName;  // the case's name
        const char* pszWhere;
        void (*arrange)(Destruction&);
    };
    static const std::vector<Step>& Steps();

protected:
    ~Destruction() override {
        if (m_sender.joinable()) m_sender.join();
    }

    // The destruction, the case's way, once.
    void Destroy() {
        if (m_bDestroyed) return;
        m_bDestroyed = true;
        m_nBoxesAtDestroy = questions.shown.size();
        m_llDestroyedAtMs = NowMs();
        if (std::get<1>(GetParam()) == Way::ReleaseLastReference) {
            ReleaseControl();
        } else {
            EXPECT_TRUE(::DestroyWindow(hwndControl));
        }
    }

    // The n-th read of the meters by a polling pass (from 1; the description load's reads are
    // not counted).
    void AtPollingRead(int nRead, std::function<void()> action) {
        auto pCount = std::make_shared<int>(0);
        onRead = [this, nRead, action, pCount](int nLocation) {
            if (nLocation == kMetersLocation && !bLoading && ++*pCount == nRead) action();
        };
    }
    void DestroyAtPollingRead(int nRead) {
        AtPollingRead(nRead, [this] { Destroy(); });
    }
    // The question comes at the second polling read (600 ms).
    void AskAtSecondRead() {
        AtPollingRead(2, [this] { ArmSilentRead(); });
    }
    // A linked control's update in a pass from 600 ms on.
    void DestroyAtUpdate(FakeLinkedControl& control) {
        control.onCall = [this] {
            if (NowMs() >= 600) Destroy();
        };
    }
    // Sends UM_UPDATEDATA for TA from a thread of its own, as a host control on another thread
    // does; the result it got is kept.
    void SendFromAnotherThread() {
        m_bThreadStarted = true;
        m_sender = std::thread([this] {
            m_lThreadResult = ::SendMessageA(hwndControl, Registered("UM_UPDATEDATA"),
                                             reinterpret_cast<WPARAM>("T1"), reinterpret_cast<LPARAM>("TA"));
            m_bThreadAnswered = true;
            m_threadAnswered.End(0);
        });
    }
    // Runs a loop that only waits for the other thread until its message has been answered: on
    // the manual clock the host's loop would otherwise run on to its end first.
    void WaitForTheOtherThread() {
        m_threadAnswered.SetIdleHandler([] {});
        m_threadAnswered.Run();
    }
    // Hooks a window of the viewer: the first `message` it gets from 700 ms on destroys the
    // control.
    void DestroyInViewerAt(int nControlId, UINT message) {
        ASSERT_NE(viewers.pViewer, nullptr);
        CWnd* pControl = viewers.pViewer->GetDlgItem(nControlId);
        ASSERT_NE(pControl, nullptr);
        ASSERT_TRUE(m_hook.Attach(pControl->GetSafeHwnd(), message, [this] {
            if (NowMs() >= 700) Destroy();
        }));
    }

    // What the control has done so far, as the host sees it.
    struct Traces {
        std::size_t nReads = 0;
        std::size_t nShown = 0;
        long nOnTimer = 0;
        int nViewerHooked = 0;
        bool operator==(const Traces&) const = default;
    };
    Traces Trace() const {
        Traces traces;
        traces.nReads = processor.requests.size();
        for (const FakeLinkedControl* pMeter : {&meterL, &meterL2, &meterR, &presetMeter, &settingsMeter,
                                                &hostMeter, &threadMeterA, &threadMeterB})
            traces.nShown += pMeter->shown.size() + pMeter->initialised.size();
        const std::vector<std::string> texts = log.Texts();
        traces.nOnTimer = std::count(texts.begin(), texts.end(), kOnTimer);
        traces.nViewerHooked = m_hook.Count();
        return traces;
    }

    Watchdog m_watchdog{std::chrono::seconds(120)};
    zarn::test::WindowHook m_hook;
    std::thread m_sender;
    zplat::ModalLoop m_threadAnswered;
    std::atomic<LRESULT> m_lThreadResult{-1};
    std::atomic<bool> m_bThreadAnswered{false};
    bool m_bThreadStarted = false;
    bool m_bDestroyed = false;
    std::size_t m_nBoxesAtDestroy = 0;
    long long m_llDestroyedAtMs = -1;
};

const std::vector<Destruction::Step>& Destruction::Steps() {
    static const std::vector<Step> steps = {
        {"BeforeAPass", "in a host timer due with the polling tick, which must then not fire",
         [](Destruction& t) {
             // Set before the polling timer, with the same deadline: it fires first in that pass.
             t.frame.Every(kStepTimer, 600, [&t] {
                 t.frame.Stop(kStepTimer);
                 t.Destroy();
             });
         }},
        {"InsideGetData", "inside the processor's GetData of an ordinary pass",
         [](Destruction& t) { t.DestroyAtPollingRead(2); }},
        {"AtTheFirstControlOfL", "at the first linked control of L, the first variable spread",
         [](Destruction& t) { t.DestroyAtUpdate(t.meterL); }},
        {"AtTheSecondControlOfL", "at the second linked control of L",
         [](Destruction& t) { t.DestroyAtUpdate(t.meterL2); }},
        {"AtTheControlOfR", "at the linked control of R, the last variable spread",
         [](Destruction& t) { t.DestroyAtUpdate(t.meterR); }},
        {"InsideTheSilentRead", "inside the read that answers error 54, before the question",
         [](Destruction& t) {
             t.AtPollingRead(2, [&t] {
                 t.ArmSilentRead();
                 t.Destroy();
             });
         }},
        {"InsideTheSilentReadHostStyled", "inside the read that answers error 54, the host's box style",
         [](Destruction& t) {
             t.tools.information["MESSAGEBOX"] = "host style";
             EXPECT_EQ(t.Reload().hr, S_OK);
             t.ShowMetersInViewer();
             t.AtPollingRead(2, [&t] {
                 t.ArmSilentRead();
                 t.Destroy();
             });
         }},
        {"WhenTheQuestionOpens", "when the system question opens, before its loop runs",
         [](Destruction& t) {
             t.AskAtSecondRead();
             t.questions.onOpen = [&t](ActingPresenter::Box&) { t.Destroy(); };
         }},
        {"WhenTheHostStyledQuestionOpens", "when the host-styled question opens, before its loop runs",
         [](Destruction& t) {
             t.tools.information["MESSAGEBOX"] = "host style";
             EXPECT_EQ(t.Reload().hr, S_OK);
             t.ShowMetersInViewer();
             t.AskAtSecondRead();
             t.questions.onOpen = [&t](ActingPresenter::Box&) { t.Destroy(); };
         }},
        {"AtTheQuestionsFirstIdle", "in the question's loop, the first time it runs out of work",
         [](Destruction& t) {
             t.AskAtSecondRead();
             t.questions.onIdle = [&t](ActingPresenter::Box&) { t.Destroy(); };
         }},
        {"InALoadFromTheQuestion", "in the first read of a description load called from the question's loop",
         [](Destruction& t) {
             t.AskAtSecondRead();
             t.questions.onIdle = [&t](ActingPresenter::Box& box) {
                 t.onRead = [&t](int) { t.Destroy(); };
                 EXPECT_EQ(t.Reload().hr, S_OK);
                 box.session.Answer(IDRETRY);
             };
         }},
        {"InANestedPassFromTheQuestion", "at a linked control of a pass nested in the question's loop",
         [](Destruction& t) {
             t.AskAtSecondRead();
             t.meterR.onCall = [&t] {
                 if (t.questions.Depth() > 0) t.Destroy();
             };
             t.questions.onIdle = [&t](ActingPresenter::Box& box) {
                 t.Expect(u"ResumeRead", {});
                 AdvanceTime(Duration(50));
                 box.session.Answer(IDRETRY);
             };
         }},
        {"InANestedQuestion", "in the loop of a question that a nested pass opened inside the first",
         [](Destruction& t) {
             t.AskAtSecondRead();
             t.questions.onIdle = [&t](ActingPresenter::Box& box) {
                 if (box.nDepth == 2) {
                     t.Destroy();
                     return;
                 }
                 t.Expect(u"ResumeRead", {});
                 t.ArmSilentRead();
                 AdvanceTime(Duration(50));
                 box.session.Answer(IDRETRY);
             };
         }},
        {"InTheAboutBoxFromTheQuestion", "in the about box, opened by a call from the question's loop",
         [](Destruction& t) {
             t.AskAtSecondRead();
             t.dialogs.Then(1, [&t](zplat::DialogDriver& driver) {
                 t.Destroy();
                 driver.Click(IDOK);
             });
             t.questions.onIdle = [&t](ActingPresenter::Box& box) {
                 t.Expect(u"AboutBox", {});
                 box.session.Answer(IDRETRY);
             };
         }},
        {"InAHostTimerInTheQuestion", "in a timer of the host that fires in the question's loop",
         [](Destruction& t) {
             t.AskAtSecondRead();
             t.questions.onOpen = [&t](ActingPresenter::Box&) {
                 t.frame.Every(kStepTimer, 20, [&t] {
                     t.frame.Stop(kStepTimer);
                     t.Destroy();
                 });
             };
             t.questions.onIdle = [](ActingPresenter::Box& box) {
                 AdvanceTime(Duration(30));
                 box.session.Answer(IDRETRY);
             };
         }},
        {"InAPostedLinkMessageInTheQuestion",
         "at the linked control of a UM_UPDATEDATA posted in the question's loop",
         [](Destruction& t) {
             t.AskAtSecondRead();
             t.hostMeter.onCall = [&t] { t.Destroy(); };
             t.questions.onIdle = [&t](ActingPresenter::Box& box) {
                 if (box.nIdle == 1) {
                     EXPECT_TRUE(::PostMessageA(t.hwndControl, Registered("UM_UPDATEDATA"),
                                                reinterpret_cast<WPARAM>("M1"),
                                                reinterpret_cast<LPARAM>("MA")));
                 } else {
                     box.session.Answer(IDRETRY);
                 }
             };
         }},
        {"InAReloadInTheQuestion", "in the read of a UM_RELOAD_PRESET posted in the question's loop",
         [](Destruction& t) {
             t.AskAtSecondRead();
             t.questions.onIdle = [&t](ActingPresenter::Box& box) {
                 if (box.nIdle == 1) {
                     t.onRead = [&t](int nLocation) {
                         if (nLocation == kPresetLocation) t.Destroy();
                     };
                     EXPECT_TRUE(::PostMessageA(t.hwndControl, Registered("UM_RELOAD_PRESET"), 0, 0));
                 } else {
                     box.session.Answer(IDRETRY);
                 }
             };
         }},
        {"InAThreadsLinkMessageInTheQuestion",
         "at the linked control of a UM_UPDATEDATA that another thread sends while the question is open",
         [](Destruction& t) {
             t.AskAtSecondRead();
             t.threadMeterA.onCall = [&t] { t.Destroy(); };
             // The loop waits for the other thread's message: nothing else is queued.
             t.questions.onIdle = [&t](ActingPresenter::Box& box) {
                 if (box.nIdle == 1) t.SendFromAnotherThread();
             };
         }},
        {"AfterLeaving", "in the host frame's WM_CLOSE that leaving the question posts",
         [](Destruction& t) {
             t.AskAtSecondRead();
             t.frame.onClose = [&t] { t.Destroy(); };
             t.questions.onIdle = [](ActingPresenter::Box& box) { box.session.Answer(IDCANCEL); };
         }},
        {"AfterRetry", "in the read of the pass after the question was answered Retry",
         [](Destruction& t) {
             t.AtPollingRead(2, [&t] {
                 t.ArmSilentRead();
                 t.AtPollingRead(1, [&t] { t.Destroy(); });
             });
             t.questions.onIdle = [](ActingPresenter::Box& box) { box.session.Answer(IDRETRY); };
         }},
        {"InsideTheSilentReadWithoutBoxes",
         "inside the read that answers error 54 when the host wants no boxes",
         [](Destruction& t) {
             t.tools.information["NoMsgBox"] = "TRUE";
             t.Expect(u"SetCommonTools", {Arg(Address(static_cast<CZARN_OleWndEx*>(&t.tools)))});
             t.AtPollingRead(2, [&t] {
                 t.ArmSilentRead();
                 t.Destroy();
             });
         }},
        {"InTheSilentRetry", "inside the retry read a second after error 54, the host wanting no boxes",
         [](Destruction& t) {
             t.tools.information["NoMsgBox"] = "TRUE";
             t.Expect(u"SetCommonTools", {Arg(Address(static_cast<CZARN_OleWndEx*>(&t.tools)))});
             t.AtPollingRead(2, [&t] {
                 t.ArmSilentRead();
                 t.AtPollingRead(1, [&t] {
                     EXPECT_EQ(NowMs(), 1600);
                     t.Destroy();
                 });
             });
         }},
        {"AtTheStartOfAViewerRefresh", "at the start of the viewer's refresh, as it asks the format buttons",
         [](Destruction& t) { t.DestroyInViewerAt(IDC_RADIO_ASCII, BM_GETCHECK); }},
        {"WhileTheViewerWritesItsCells", "while the viewer's refresh writes the values into its list",
         [](Destruction& t) { t.DestroyInViewerAt(IDC_VARIABLE_LIST, LVM_SETITEMTEXTA); }},
        {"InAReloadTheHostSends", "in the read of a UM_RELOAD_PRESET the host sends from its loop",
         [](Destruction& t) {
             t.onRead = [&t](int nLocation) {
                 if (nLocation == kPresetLocation) t.Destroy();
             };
             t.frame.Every(kStepTimer, 620, [&t] {
                 t.frame.Stop(kStepTimer);
                 EXPECT_EQ(::SendMessageA(t.hwndControl, Registered("UM_RELOAD_PRESET"), 0, 0), 0);
             });
         }},
        {"InAThreadsLinkMessage", "at the linked control of a UM_UPDATEDATA that another thread sends",
         [](Destruction& t) {
             t.threadMeterA.onCall = [&t] { t.Destroy(); };
             t.frame.Every(kStepTimer, 620, [&t] {
                 t.frame.Stop(kStepTimer);
                 t.SendFromAnotherThread();
                 t.WaitForTheOtherThread();
             });
         }},
    };
    return steps;
}

TEST_P(Destruction, LeavesNothingBehind) {
    const Step& step = Steps()[std::get<0>(GetParam())];
    const bool bReleased = std::get<1>(GetParam()) == Way::ReleaseLastReference;
    SCOPED_TRACE(step.pszWhere);
    m_watchdog.Stage(std::string("destroying the control ") + step.pszWhere);
    StartHost();

    // The host's loop: a heartbeat, and an end at 3 s. The first beat that finds no loop of the
    // control left on the stack notes what the control had done by then.
    int nBeats = 0;
    std::optional<Traces> settled;
    frame.Every(kHeartbeatTimer, kHeartbeatMs, [&] {
        ++nBeats;
        if (m_bDestroyed && !settled && zplat::LoopDepth() == 1) settled = Trace();
    });
    frame.Every(kEndTimer, kEndMs, [] { PostQuitMessage(kEndCode); });
    step.arrange(*this);
    const int nCode = zplat::RunMessageLoop();
    if (m_sender.joinable()) m_sender.join();
    frame.Stop(kHeartbeatTimer);
    frame.Stop(kEndTimer);

    ASSERT_TRUE(m_bDestroyed) << "the step was never reached";
    EXPECT_EQ(nCode, kEndCode) << "the host's loop ran to its end";
    EXPECT_EQ(nBeats, static_cast<int>(kEndMs / kHeartbeatMs)) << "every beat of the host came";
    ASSERT_TRUE(settled.has_value());
    // No timer of the dead window fired and nothing of the control ran once its calls had
    // unwound: no read, no control shown, no pass logged, no refresh of the viewer.
    EXPECT_EQ(Trace(), *settled);
    EXPECT_EQ(questions.shown.size(), m_nBoxesAtDestroy) << "a question came from the dead control";
    EXPECT_FALSE(IsWindow(hwndControl));
    EXPECT_EQ(viewers.pViewer, nullptr) << "the viewer's window went with the control's";
    if (m_bThreadStarted) {
        EXPECT_TRUE(m_bThreadAnswered);
        EXPECT_EQ(m_lThreadResult, 0) << "the other thread's message was answered";
    }

    if (bReleased) {
        // The destructor ran once: it deletes the lock, which aborts if anything still held it.
        EXPECT_EQ(Destructions(), 1);
        EXPECT_EQ(CallExport("DllCanUnloadNow"), S_OK);
    } else {
        // A live control without its window: the lock is free and calls go on.
        EXPECT_EQ(Destructions(), 0);
        ExpectLockFree("after the host's loop");
        EXPECT_EQ(Expect(u"GetSingleValue", {Arg(u"TA"), Arg(SHORT{1})}), kThreadValuesA[1]);
        EXPECT_EQ(
            Expect(u"LinkToVariable", {Arg(u"TB"), Arg(SHORT{0}), Arg(u"T2"), Arg(Address(&threadMeterB))}),
            1);
        ReleaseControl();
        EXPECT_EQ(Destructions(), 1);
    }
    ExpectAFreshControlWorks();
}

std::string CaseName(const ::testing::TestParamInfo<Destruction::ParamType>& info) {
    const std::string strWay =
        std::get<1>(info.param) == Way::ReleaseLastReference ? "_Released" : "_WindowDestroyed";
    return Destruction::Steps()[std::get<0>(info.param)].pszName + strWay;
}

INSTANTIATE_TEST_SUITE_P(EveryStep, Destruction,
                         ::testing::Combine(::testing::Range(std::size_t{0}, Destruction::Steps().size()),
                                            ::testing::Values(Way::ReleaseLastReference, Way::DestroyWindow)),
                         CaseName);

}  // namespace
}  // namespace zarn::reliability
