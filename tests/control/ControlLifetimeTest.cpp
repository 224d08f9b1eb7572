// A counted control lives while a host holds it and while one of its own calls runs: a host that
// releases it, or destroys its window, from inside the processor question ends the question, and
// the object goes only when the pass has unwound and left the lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "control/CZARN_DataManagerCtrl.h"
#include "platform/dialogs/MessageBoxStyles.h"
#include "platform/loop/Clock.h"
#include "platform/loop/MessageLoop.h"
#include "tests/support/FakeCommonTools.h"
#include "tests/support/FakeCommunicationLayer.h"
#include "tests/support/ScriptedPresenter.h"
#include "tests/support/ZARN_ErrorLogTap.h"

namespace zarn::test {
namespace {

using zplat::AdvanceTime;
using zplat::Duration;

constexpr const char* kMeters = ":GROUPS;\n0;VUMeters;1;0;2\n:VARS;\nL;2;0;0;0;0\n";
const std::string kDestroyed = "CZARN_DataManagerCtrl::~CZARN_DataManagerCtrl";

class ControlLifetime : public ::testing::Test {
protected:
    ControlLifetime() : m_clockScope(clock) {
        tools.tools["CommunicationLayer"] = static_cast<CZARN_OleWndEx*>(&processor);
        pCtrl = new CZARN_DataManagerCtrl;
        pCtrl->ExternalAddRef();  // the host's reference, as the class factory gives it
        pCtrl->CreateControlWindow();
        pCtrl->SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
        processor.fallback = {std::vector<BYTE>{0, 0}, 0, 1};
        pCtrl->ExtractVariableFromCsvData(kMeters);
        AdvanceTime(Duration(500));  // the start timer starts polling
    }

    bool Destroyed() const {
        const auto texts = log.Texts();
        return std::count(texts.begin(), texts.end(), kDestroyed) == 1;
    }

    zplat::ManualClock clock;
    zarn::ErrorLogTap log;
    zplat::ScriptedPresenter user;
    FakeCommonTools tools;
    FakeCommunicationLayer processor;
    CZARN_DataManagerCtrl* pCtrl = nullptr;

private:
    zplat::ScopedClock m_clockScope;
};

TEST_F(ControlLifetime, ReleasedInsideTheQuestionGoesWhenThePassHasUnwound) {
    processor.Script({std::nullopt, 54, 1});
    bool bChecked = false;
    user.Then([&](const zplat::MessageBoxRequest&) {
        EXPECT_EQ(pCtrl->ExternalRelease(), 0u);
        // Still there: the pass that asks is on the stack, holding the lock.
        EXPECT_FALSE(Destroyed());
        EXPECT_TRUE(pCtrl->IsReleased());
        EXPECT_EQ(pCtrl->GetSafeHwnd(), nullptr);
        EXPECT_EQ(zplat::CriticalSectionDepth(&pCtrl->m_csAccess), 1);
        bChecked = true;
        return IDRETRY;
    });
    AdvanceTime(Duration(50));
    EXPECT_TRUE(bChecked);
    EXPECT_TRUE(Destroyed());
    AdvanceTime(Duration(2000));  // nothing of the control fires any more
    EXPECT_EQ(processor.requests.size(), 2u);
}

TEST_F(ControlLifetime, ReleasedFromANestedPassInsideTheQuestion) {
    // The question's loop runs a nested pass (the timer is set again by a host call); the host
    // releases the control from that nested pass's own question.
    processor.Script({std::nullopt, 54, 1});
    processor.Script({std::nullopt, 54, 1});
    user.Then([&](const zplat::MessageBoxRequest&) {
        pCtrl->ResumeRead();
        AdvanceTime(Duration(50));
        // Both questions have ended (the window is gone); the outer pass is still on the stack.
        EXPECT_FALSE(Destroyed());
        return IDRETRY;
    });
    user.Then([&](const zplat::MessageBoxRequest&) {
        pCtrl->ExternalRelease();
        EXPECT_FALSE(Destroyed());
        return IDCANCEL;
    });
    AdvanceTime(Duration(50));
    EXPECT_EQ(user.shown.size(), 2u);
    EXPECT_TRUE(Destroyed());
}

TEST_F(ControlLifetime, TheWindowDestroyedInsideTheQuestionLeavesALiveControl) {
    processor.Script({std::nullopt, 54, 1});
    user.Then([&](const zplat::MessageBoxRequest&) {
        pCtrl->DestroyWindow();
        return IDCANCEL;
    });
    AdvanceTime(Duration(50));
    EXPECT_FALSE(Destroyed());
    EXPECT_EQ(zplat::CriticalSectionDepth(&pCtrl->m_csAccess), 0);
    EXPECT_EQ(pCtrl->GetSingleValue("L", 0), 0);  // the registry is intact
    EXPECT_EQ(pCtrl->ExternalRelease(), 0u);
    EXPECT_TRUE(Destroyed());
}

TEST_F(ControlLifetime, ReleasedOutsideAnyCallGoesAtOnce) {
    EXPECT_EQ(pCtrl->ExternalRelease(), 0u);
    EXPECT_TRUE(Destroyed());
}

}  // namespace
}  // namespace zarn::test
