// SetCommonTools: storing the host's tools and asking whether it wants message boxes.
#include <gtest/gtest.h>

#include "tests/support/ControlFixture.h"
#include "tests/support/FakeCommonTools.h"

namespace zarn::test {
namespace {

using CommonToolsBinding = ControlFixture;

// Each case runs against a fresh FakeCommonTools and checks three effects of one SetCommonTools
// call: the flag, the stored pointer and the single question asked.
TEST_F(CommonToolsBinding, TheNoMsgBoxAnswerTrueInAnyCaseSetsTheFlag) {
    struct Case {
        const char* pszAnswer;  // null: the host gives no answer
        bool bNoMsgBox;
    };
    for (const Case& c :
         {Case{"true", true}, Case{"TRUE", true}, Case{"True", true}, Case{"tRuE", true}, Case{"yes", false},
          Case{"1", false}, Case{"", false}, Case{"true ", false}, Case{nullptr, false}}) {
        FakeCommonTools tools;
        if (c.pszAnswer != nullptr) tools.information["NoMsgBox"] = c.pszAnswer;
        // The flag starts opposite to the expected result, so a case passes only if the call
        // writes it: "yes" or no answer must turn true into false.
        ctrl->m_bNoMsgBox = !c.bNoMsgBox;
        ctrl->SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
        EXPECT_EQ(ctrl->m_bNoMsgBox, c.bNoMsgBox) << (c.pszAnswer ? c.pszAnswer : "(no answer)");
        EXPECT_EQ(ctrl->m_pCommonTools, &tools);
        EXPECT_EQ(tools.asked, std::vector<std::string>{"GetInformation:NoMsgBox"});
        // The tools die at the end of this turn, so the control must not keep their address.
        ctrl->m_pCommonTools = nullptr;
    }
    ExpectLockReleased();
}

TEST_F(CommonToolsBinding, AZeroPointerIsStoredAndTheFlagKeepsItsValue) {
    FakeCommonTools tools;
    tools.information["NoMsgBox"] = "true";
    log.Clear();
    ctrl->SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
    // The first call has set the flag to true; passing 0 replaces the pointer but leaves that
    // answer standing.
    ctrl->SetCommonTools(0);
    EXPECT_EQ(ctrl->m_pCommonTools, nullptr);
    EXPECT_TRUE(ctrl->m_bNoMsgBox);
    EXPECT_TRUE(log.Texts().empty());  // nothing is logged
}

}  // namespace
}  // namespace zarn::test
