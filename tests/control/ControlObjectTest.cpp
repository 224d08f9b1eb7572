// The control object itself: what construction sets, what destruction frees and in which order,
// and the registered messages the module registers when it loads.
#include <gtest/gtest.h>

#include <set>

#include "control/CZARN_DataManagerCtrl.h"
#include "control/DataManagerIds.h"
#include "control/DataManagerMessages.h"
#include "outside/CZARN_Data.h"
#include "outside/CZARN_Group.h"
#include "platform/loop/Clock.h"
#include "platform/loop/RegisteredMessages.h"
#include "tests/support/ZARN_ErrorLogTap.h"

namespace zarn::test {
namespace {

class ControlObject : public ::testing::Test {
protected:
    zplat::ManualClock clock;
    zplat::ScopedClock clockScope{clock};
    // The tap belongs to the fixture, so it is listening before a test body builds its control and
    // still holds the lines after that control is destroyed.
    zarn::ErrorLogTap log;
};

TEST_F(ControlObject, ANewControlStartsEmptyWithItsMethodNames) {
    CZARN_DataManagerCtrl ctrl;
    EXPECT_TRUE(ctrl.m_mapVariables.IsEmpty());
    EXPECT_EQ(ctrl.m_arrGroups.GetSize(), 0);
    EXPECT_EQ(ctrl.m_strGetTool, "GetTool");
    EXPECT_EQ(ctrl.m_strAppendDescription, "AppendDescription");
    EXPECT_EQ(ctrl.m_strGetInformation, "GetInformation");
    EXPECT_EQ(ctrl.m_strGetData, "GetData");
    EXPECT_FALSE(ctrl.m_bNoMsgBox);
    EXPECT_FALSE(ctrl.m_bReadPlugIns);
    EXPECT_EQ(ctrl.m_nCycleCount, 0);
    EXPECT_EQ(ctrl.m_pVariableDlg, nullptr);
    EXPECT_EQ(ctrl.m_pMessageBox, nullptr);
    EXPECT_EQ(ctrl.m_pCommonTools, nullptr);
    EXPECT_EQ(ctrl.m_pCommunicationLayer, nullptr);
    EXPECT_EQ(ctrl.m_pDisplayManager, nullptr);
    // Construction must leave the lock free, or the first call from another thread would wait on
    // it.
    EXPECT_FALSE(zplat::CriticalSectionHeld(&ctrl.m_csAccess));
    ASSERT_NE(ctrl.GetPrimaryIID(), nullptr);
    EXPECT_TRUE(*ctrl.GetPrimaryIID() == IID_DZARN_DataManager);
    EXPECT_TRUE(*ctrl.GetEventsIID() == IID_DZARN_DataManagerEvents);
    // Every look-up of a new control finds nothing.
    EXPECT_EQ(ctrl.GetSingleValue("ANY", 0), 1168);
    // A miss is reported differently by each method: GetSingleValue returns 1168, while
    // GetValueSize returns -1, so a caller can't use one check for both.
    EXPECT_EQ(ctrl.GetValueSize("ANY"), -1);
}

TEST_F(ControlObject, AControlWithoutDescriptionWritesOnlyItsTwoTraceLines) {
    {
        // The inner block ends the control's life before the log is read; without it the
        // destructor's line would be missing. The control still has its window when it is
        // destroyed.
        CZARN_DataManagerCtrl ctrl;
        ctrl.CreateControlWindow();
    }
    // The whole list is compared, so an extra line from creating or destroying the window fails
    // the test, as does a changed order.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"CZARN_DataManagerCtrl::CZARN_DataManagerCtrl",
                                                     "CZARN_DataManagerCtrl::~CZARN_DataManagerCtrl"}));
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.cLevel, 0);
}

TEST_F(ControlObject, DestructionDeletesAVariableOfTwoGroupsOnceAndBeforeTheGroups) {
    // Sanitizers and valgrind turn a second delete, or a group touching a deleted member, into
    // a failure of this test.
    auto ctrl = std::make_unique<CZARN_DataManagerCtrl>();
    // The test names the variables only; the control makes the objects and keeps them in its map,
    // from which the look-ups below borrow the pointers.
    ctrl->AddVariable("SHARED");
    ctrl->AddVariable("ALONE");
    CObject* pShared = nullptr;
    CObject* pAlone = nullptr;
    ASSERT_TRUE(ctrl->m_mapVariables.Lookup("SHARED", pShared));
    ASSERT_TRUE(ctrl->m_mapVariables.Lookup("ALONE", pAlone));
    auto* pFirst = new CZARN_Group("VUMeters", 1, 0, 4);
    auto* pSecond = new CZARN_Group("Preset", 2, 0, 4);
    // After these three calls SHARED is reachable from the map and from both groups, and ALONE
    // from the map and the first group. Destruction must therefore free variables through one
    // owner only.
    pFirst->SetElementAt(0, pShared);
    pFirst->SetElementAt(1, pAlone);
    pSecond->SetElementAt(0, pShared);
    // The control takes over both groups: the test never deletes them.
    ctrl->m_arrGroups.SetAtGrow(0, pFirst);
    // Setting index 3 in an array of size 1 grows it to 4, with null in the gap, so the destructor
    // has to cope with null groups.
    ctrl->m_arrGroups.SetAtGrow(3, pSecond);  // slots 1 and 2 stay empty
    ctrl.reset();
    // The destructor's trace must be the last line, so nothing may be logged after it while the
    // members are freed.
    EXPECT_EQ(log.Texts().back(), "CZARN_DataManagerCtrl::~CZARN_DataManagerCtrl");
}

TEST_F(ControlObject, TheModuleRegisteredEveryMessageByItsText) {
    struct Case {
        const char* pszText;
        UINT uRegistered;
    };
    // Each text is paired with the number its variable holds when the test runs, after the
    // module's own registration at load.
    const Case cases[] = {{"UM_UPDATEDATA", UM_UPDATEDATA},
                          {"UM_UPDATEDATASEND2HARD", UM_UPDATEDATASEND2HARD},
                          {"UM_INITCONTROL", UM_INITCONTROL},
                          {"UM_RELOAD_PRESET", UM_RELOAD_PRESET},
                          {"UM_RELOAD_SETTINGS", UM_RELOAD_SETTINGS},
                          {"UM_ADDNEWDESCRIPTION", UM_ADDNEWDESCRIPTION},
                          {"UM_RE_EXEC", UM_RE_EXEC},
                          {"UM_TOOLTIP", UM_TOOLTIP},
                          {"UM_ISTOOLTIP", UM_ISTOOLTIP},
                          {"UM_CLICK", UM_CLICK},
                          {"UM_CLOSEDIALOG", UM_CLOSEDIALOG}};
    std::set<UINT> numbers;
    for (const Case& c : cases) {
        // Registered messages lie from 0xC000 to 0xFFFF, and a failed registration gives 0, so
        // this check catches failures too.
        EXPECT_GE(c.uRegistered, 0xC000u) << c.pszText;
        EXPECT_EQ(RegisterWindowMessageA(c.pszText), c.uRegistered)
            << c.pszText;  // a host gets the same number
        // The set drops duplicates: if two of the eleven texts shared a number, its size would be
        // 10 and the last check would fail.
        numbers.insert(c.uRegistered);
    }
    EXPECT_EQ(numbers.size(), std::size(cases));
}

TEST_F(ControlObject, RegisteredMessagesWithoutAHandlerGoToTheDefaultProcedure) {
    CZARN_DataManagerCtrl ctrl;
    // The window has to exist for this test to mean anything, since sending to an invalid handle
    // also returns 0.
    ASSERT_TRUE(ctrl.CreateControlWindow());
    // The default procedure answers 0 to messages it does not know, whatever the parameters; 1 and
    // 2 are just nonzero values.
    for (UINT uMessage : {UM_RE_EXEC, UM_TOOLTIP, UM_ISTOOLTIP, UM_CLICK, UM_CLOSEDIALOG})
        EXPECT_EQ(SendMessageA(ctrl.GetSafeHwnd(), uMessage, 1, 2), 0);
    // None of the five may destroy the window, not even UM_CLOSEDIALOG.
    EXPECT_TRUE(IsWindow(ctrl.GetSafeHwnd()));
}

}  // namespace
}  // namespace zarn::test
