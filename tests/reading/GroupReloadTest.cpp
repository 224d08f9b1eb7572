// The "Preset" and "Settings" reloads on their registered messages, and ReloadPresets.
#include <gtest/gtest.h>

#include "control/DataManagerMessages.h"
#include "platform/loop/MessageLoop.h"
#include "tests/support/FakeLinkedControl.h"
#include "tests/support/ReadingFixture.h"
#include "tests/support/ScriptedPresenter.h"

namespace zarn::test {
namespace {

// The third field of a group line is the location a read asks for, so the location in a request
// tells which group was chosen: 2 for "Preset", 7 for "preset", 4 and 5 for the two "Settings".
constexpr const char* kGroups =
    ":GROUPS;\n0;VUMeters;1;0;1\n1;preset;7;0;1\n2;Preset;2;0;2\n3;Settings;4;0;1\n4;Settings;5;0;1\n"
    ":VARS;\nV;1;0;0;0;0\nLOWER;1;0;0;1;0\nP;2;0;0;2;0\nS;1;0;0;3;0\nS2;1;0;0;4;0\n";

class GroupReload : public ReadingFixture {
protected:
    GroupReload() {
        // The fallback answers reads that no test has scripted. Requests and log are cleared after
        // loading, so each test sees only what its own messages cause.
        processor.fallback = Block({0, 0});
        Load(kGroups);
        processor.requests.clear();
        log.Clear();
    }
    void Send(UINT uMessage) {
        // SendMessageA returns after the handler has run, so results can be checked at once,
        // without pumping messages.
        SendMessageA(ctrl->GetSafeHwnd(), uMessage, 0, 0);
        ExpectLockReleased();
    }
    zplat::ScriptedPresenter user;
};

TEST_F(GroupReload, PresetReadsTheFirstGroupOfThatExactName) {
    FakeLinkedControl knob;
    ctrl->LinkToVariable("P", 0, "knob", knob.AsLinkPointer());
    processor.Script(Block({3, 4}));
    Send(UM_RELOAD_PRESET);
    EXPECT_EQ(TakeReadLocations(), std::vector<int>{2});  // not "preset" in slot 1
    EXPECT_EQ(Values("P"), (std::vector<LONG>{3, 4}));
    ASSERT_EQ(knob.shown.size(), 1u);
    EXPECT_EQ(knob.shown[0].values, (std::vector<LONG>{3, 4}));
}

TEST_F(GroupReload, TheLockIsHeldAcrossTheReadAndTheRefreshOfLinkedControls) {
    FakeLinkedControl knob;
    ctrl->LinkToVariable("P", 0, "knob", knob.AsLinkPointer());
    std::vector<int> depths;
    // Called from both the read and the knob's refresh, this records how often the lock is held at
    // each point; 1 means held, and not nested.
    auto noteDepth = [&] { depths.push_back(zplat::CriticalSectionDepth(&ctrl->m_csAccess)); };
    processor.onRead = noteDepth;
    knob.onCall = noteDepth;
    processor.Script(Block({3, 4}));
    Send(UM_RELOAD_PRESET);
    EXPECT_EQ(depths, (std::vector<int>{1, 1}));  // "GetData", then the knob's refresh
    EXPECT_EQ(Values("P"), (std::vector<LONG>{3, 4}));
}

// S is in slot 3 and S2 in slot 4. Only location 4 is read, so S2 keeps its 0.
TEST_F(GroupReload, SettingsOfTwoGroupsOfOneNameReadsTheLowerSlot) {
    processor.Script(Block({9}));
    Send(UM_RELOAD_SETTINGS);
    EXPECT_EQ(TakeReadLocations(), std::vector<int>{4});
    EXPECT_EQ(Values("S"), std::vector<LONG>{9});
    EXPECT_EQ(Values("S2"), std::vector<LONG>{0});
}

TEST_F(GroupReload, EveryFailureEndsSilentlyAndChangesNothing) {
    // P starts as {11, 0}, so even a partial write of 1 or 2 would show. P takes two bytes, which
    // makes the one-byte block too short.
    ctrl->SetSingleValue("", "P", 11, 0);
    log.Clear();
    const FakeCommunicationLayer::Read failures[] = {
        {std::vector<BYTE>{1, 2}, 0, 0},   // the call returns 0
        {std::vector<BYTE>{1, 2}, 3, 1},   // a nonzero error
        {std::vector<BYTE>{1, 2}, 54, 1},  // not responding: no question here
        {std::nullopt, 0, 1},              // no block
        {std::vector<BYTE>{1}, 0, 1},      // shorter than the group's members take
    };
    for (const auto& failure : failures) {
        processor.Script(failure);
        Send(UM_RELOAD_PRESET);
        EXPECT_EQ(Values("P"), (std::vector<LONG>{11, 0}));
    }
    EXPECT_TRUE(user.shown.empty());
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_EQ(ctrl->m_nCycleCount, 0);
}

TEST_F(GroupReload, NoGroupOrNoCommunicationLayerReadsNothing) {
    // Slot 4 is not described anew, so a "Settings" group survives there and is read from location
    // 5, while no "Preset" is left.
    Load(":GROUPS;\n2;Other;2;0;2\n3;Other;4;0;1\n");  // replaces Preset and both Settings slots
    processor.requests.clear();
    Send(UM_RELOAD_PRESET);
    Send(UM_RELOAD_SETTINGS);
    // Taking the locations also empties the request list, which the last check relies on.
    EXPECT_EQ(TakeReadLocations(), std::vector<int>{5});  // the Settings in slot 4 is still there
    ctrl->m_pCommunicationLayer = nullptr;
    Send(UM_RELOAD_SETTINGS);
    EXPECT_TRUE(processor.requests.empty());
}

TEST_F(GroupReload, ReloadPresetsDoesNothing) {
    ctrl->ReloadPresets();
    // Pumping lets a reload that was merely posted run too, so the empty list rules out both
    // direct and queued reads.
    zplat::PumpMessages();
    EXPECT_TRUE(processor.requests.empty());
}

TEST_F(GroupReload, TheReloadLeavesThePollingStateAlone) {
    // A good read in a polling pass raises this count; after a good reload it must still be 7.
    ctrl->m_nCycleCount = 7;
    processor.Script(Block({1, 2}));
    Send(UM_RELOAD_PRESET);
    EXPECT_EQ(ctrl->m_nCycleCount, 7);
    EXPECT_FALSE(ctrl->m_bReadPlugIns);
}

}  // namespace
}  // namespace zarn::test
