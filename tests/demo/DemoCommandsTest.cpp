// The main screen's commands, shared by the terminal and the window front ends, on the whole host
// against the built module: the picked preset value moves through every value and wraps, a change
// is held to 0-255 and written (or lost while the processor does not answer), suspend and resume,
// the faults switched on and off; and the one table of keys.
#include <gmock/gmock.h>

#include "host/CZARN_DemoCommands.h"
#include "tests/demo/DemoHostFixture.h"

namespace zarn::demo {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

using DemoCommandsTest = DemoHostTest;

TEST_F(DemoCommandsTest, ThePickGoesThroughEveryPresetValueAndWraps) {
    StartHost();
    RunUntilPolling();
    CZARN_DemoCommands commands(*host);
    const ZARN_DemoScreenState state = commands.State();
    std::size_t nValues = 0;
    for (const ZARN_DemoLinkedValues& variable : state.preset) nValues += variable.values.size();
    ASSERT_GT(nValues, state.preset.size());  // multi-value variables among them

    EXPECT_EQ(commands.Picked(), (ZARN_DemoPick{0, 0}));
    EXPECT_EQ(commands.Run(EZARN_DemoCommand::PickPrevious).find("Picked PRESET_NAME value 7"), 0u);
    EXPECT_EQ(commands.Picked(), (ZARN_DemoPick{state.preset.size() - 1, 7}));
    for (std::size_t i = 0; i < nValues; ++i) commands.Run(EZARN_DemoCommand::PickNext);
    EXPECT_EQ(commands.Picked(), (ZARN_DemoPick{state.preset.size() - 1, 7}));
    commands.Run(EZARN_DemoCommand::PickNext);
    EXPECT_EQ(commands.Picked(), (ZARN_DemoPick{0, 0}));

    // A value the variable does not have is no pick.
    EXPECT_EQ(commands.Pick({0, 1}), "");
    EXPECT_EQ(commands.Pick({state.preset.size(), 0}), "");
    EXPECT_EQ(commands.Picked(), (ZARN_DemoPick{0, 0}));
}

TEST_F(DemoCommandsTest, AChangeIsHeldToTheScaleAndWrittenOrLost) {
    StartHost();
    RunUntilPolling();
    CZARN_DemoCommands commands(*host);
    const ZARN_DemoScreenState state = commands.State();
    std::size_t nBands = 0;
    while (nBands < state.preset.size() && state.preset[nBands].strName != "EQUALISER_BANDS") ++nBands;
    ASSERT_LT(nBands, state.preset.size());
    ASSERT_NE(commands.Pick({nBands, 2}), "");
    const CZARN_DemoLinkedControl* pBands = host->LinkedControl("EQUALISER_BANDS");
    ASSERT_NE(pBands, nullptr);

    struct Case {
        EZARN_DemoCommand eCommand;
        LONG lValue;  // the third band after it
    };
    const LONG lStart = pBands->Values()[2];
    const Case cases[] = {
        {EZARN_DemoCommand::Increase, lStart + 1},
        {EZARN_DemoCommand::DecreaseMore, lStart - 9},
        {EZARN_DemoCommand::Decrease, lStart - 10},
        {EZARN_DemoCommand::IncreaseMore, lStart},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(commands.Run(c.eCommand), EndsWith("written to the processor (\"SetData\")."));
        EXPECT_EQ(pBands->Values()[2], c.lValue);
    }
    EXPECT_THAT(commands.SetPreset(300), HasSubstr("EQUALISER_BANDS[2] = 255"));
    EXPECT_EQ(pBands->Values()[2], 255);
    EXPECT_THAT(commands.SetPreset(-4), HasSubstr("EQUALISER_BANDS[2] = 0"));
    for (const ZARN_DemoVariable& variable : host->MemoryMap().Variables()) {
        if (variable.strName == "EQUALISER_BANDS") {
            EXPECT_EQ(host->Processor().Memory().At(variable.nLocation, variable.nAddress + 2), 0);
        }
    }

    commands.Run(EZARN_DemoCommand::FaultNotResponding);
    const long nLost = host->Statistics().LostWrites();
    EXPECT_THAT(commands.SetPreset(9), HasSubstr(": lost, the processor does not answer"));
    EXPECT_EQ(host->Statistics().LostWrites(), nLost + 1);
}

TEST_F(DemoCommandsTest, SuspendResumeAndTheFaultSwitches) {
    StartHost();
    RunUntilPolling();
    CZARN_DemoCommands commands(*host);

    EXPECT_THAT(commands.Run(EZARN_DemoCommand::SuspendResume), HasSubstr("SuspendRead"));
    EXPECT_FALSE(commands.IsReading());
    EXPECT_FALSE(commands.State().bReading);
    const long nReads = Group("VUMeters").nReads;
    Run(zplat::Duration(500));
    EXPECT_EQ(Group("VUMeters").nReads, nReads);
    EXPECT_THAT(commands.Run(EZARN_DemoCommand::SuspendResume), HasSubstr("ResumeRead"));
    Run(zplat::Duration(500));
    EXPECT_GT(Group("VUMeters").nReads, nReads);

    // A fault's switch puts it on, the same switch off, another one in its place; 0 every fault.
    const struct {
        EZARN_DemoCommand eCommand;
        EZARN_DemoFault eAfter;
    } switches[] = {
        {EZARN_DemoCommand::FaultShortBlock, EZARN_DemoFault::ShortBlock},
        {EZARN_DemoCommand::FaultShortBlock, EZARN_DemoFault::None},
        {EZARN_DemoCommand::FaultNoBlock, EZARN_DemoFault::NoBlock},
        {EZARN_DemoCommand::FaultSlow, EZARN_DemoFault::Slow},
        {EZARN_DemoCommand::NoFault, EZARN_DemoFault::None},
        {EZARN_DemoCommand::NoFault, EZARN_DemoFault::None},
    };
    for (const auto& s : switches) {
        const std::string strStatus = commands.Run(s.eCommand);
        EXPECT_EQ(host->Processor().Fault(), s.eAfter) << strStatus;
        EXPECT_EQ(commands.State().eFault, s.eAfter);
        EXPECT_THAT(strStatus, HasSubstr(CZARN_DemoCommands::FaultMeaning(s.eAfter)));
    }
    // Leaving and the viewer's commands are the front end's.
    EXPECT_EQ(commands.Run(EZARN_DemoCommand::Quit), "");
    EXPECT_EQ(commands.Run(EZARN_DemoCommand::ViewerNextGroup), "");
}

TEST(DemoCommandKeys, EveryCommandOfTheMainScreenHasAKeyAndNoKeyTwoCommands) {
    for (int n = 0; n <= static_cast<int>(EZARN_DemoCommand::ViewerRightClick); ++n) {
        const auto eCommand = static_cast<EZARN_DemoCommand>(n);
        bool bFound = false;
        for (const ZARN_DemoCommandBinding& binding : ZARN_DemoCommandBindings()) {
            if (binding.eCommand != eCommand) continue;
            bFound = true;
            EXPECT_EQ(ZARN_DemoCommandOf(binding.key, true), eCommand);
            // The viewer's keys are no commands outside debug mode.
            EXPECT_EQ(ZARN_DemoCommandOf(binding.key, false).has_value(), !binding.bViewer);
            EXPECT_EQ(ZARN_DemoIsViewerCommand(eCommand), binding.bViewer);
        }
        EXPECT_TRUE(bFound) << "command " << n << " has no key";
    }
    EXPECT_EQ(ZARN_DemoCommandOf({EZARN_DemoKey::Char, 'x'}, true), std::nullopt);
}

}  // namespace
}  // namespace zarn::demo
