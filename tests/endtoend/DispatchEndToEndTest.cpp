// Every method of the control through IDispatch::Invoke on the built module, as a third-party
// host calls them: text as BSTRs, addresses pointer-sized, outputs by reference, the registered
// messages sent to the control's window, and polling on the manual clock.
#include <gtest/gtest.h>

#include <memory>

#include "outside/CBstr.h"
#include "outside/CZARN_Group.h"
#include "platform/com/AutomationText.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/MessageBoxStyles.h"
#include "platform/loop/MessageLoop.h"
#include "platform/loop/RegisteredMessages.h"
#include "platform/loop/WindowFunctions.h"
#include "tests/endtoend/HostFixture.h"

namespace zarn::endtoend {
namespace {

using zplat::AdvanceTime;
using zplat::Duration;

// VUMeters at location 1 (L and R, two bytes each), PlugIns at 3, Preset at 4 (GAIN, then MIX).
constexpr const char16_t* kDescription =
    u":GROUPS;\n0;VUMeters;1;16;4\n1;PlugIns;3;0;1\n2;Preset;4;0;3\n"
    u":VARS;\nL;2;1;16;0;0\nR;2;1;18;0;1\nFX;1;3;0;1;0\nGAIN;2;4;0;2;0\nMIX;1;4;2;2;1\n";

LONGLONG Address(const void* p) {
    return static_cast<LONGLONG>(reinterpret_cast<LONG_PTR>(p));
}

class DispatchEndToEnd : public HostFixture {};

TEST_F(DispatchEndToEnd, VariablesAreCreatedWrittenAndReadByName) {
    Expect(u"AddVariable", {Arg(u"Volume")});
    EXPECT_EQ(Expect(u"GetValueSize", {Arg(u"VOLUME")}), 1);
    Expect(u"SetSingleValue", {Arg(u"host"), Arg(u"volume"), Arg(LONG{-42}), Arg(SHORT{0})});
    EXPECT_EQ(Expect(u"GetSingleValue", {Arg(u"Volume"), Arg(SHORT{0})}), -42);
    // An absent name reads as 1168, -1 and nothing.
    EXPECT_EQ(Expect(u"GetSingleValue", {Arg(u"nothing"), Arg(SHORT{0})}), 1168);
    EXPECT_EQ(Expect(u"GetValueSize", {Arg(u"nothing")}), -1);
}

TEST_F(DispatchEndToEnd, ValueArraysTravelByAddress) {
    LoadDescription(kDescription);
    const LONG aWritten[2] = {7, 9};
    Expect(u"SetValues", {Arg(u"host"), Arg(u"L"), Arg(Address(aWritten)), Arg(SHORT{2}), Arg(SHORT{0})});
    LONG aRead[2] = {0, 0};
    EXPECT_EQ(Expect(u"GetValue", {Arg(u"L"), Arg(Address(aRead)), Arg(SHORT{2}), Arg(SHORT{0})}), 0);
    EXPECT_EQ(aRead[0], 7);
    EXPECT_EQ(aRead[1], 9);
}

TEST_F(DispatchEndToEnd, LocationAndAddressComeBackThroughReferences) {
    LoadDescription(kDescription);
    SHORT sLoc = -1;
    LONG lAdr = -1;
    Expect(u"GetVarLocAdr", {Arg(u"R"), Arg::ByRef(&sLoc), Arg::ByRef(&lAdr)});
    EXPECT_EQ(sLoc, 1);
    EXPECT_EQ(lAdr, 18);
    // By value, or a null reference: refused before anything is written.
    Answer byValue = Call(u"GetVarLocAdr", {Arg(u"R"), Arg(SHORT{0}), Arg::ByRef(&lAdr)});
    EXPECT_EQ(byValue.hr, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(byValue.nArgErr, 1u);
    Answer nullRef =
        Call(u"GetVarLocAdr", {Arg(u"R"), Arg::ByRef(&sLoc), Arg::ByRef(static_cast<LONG*>(nullptr))});
    EXPECT_EQ(nullRef.hr, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(nullRef.nArgErr, 0u);
}

TEST_F(DispatchEndToEnd, GroupsAndOnAirDataAreAddressesOfTheCompanionObjects) {
    processor.fallback = {std::vector<BYTE>{1, 2, 3, 4}, 0, 1};
    LoadDescription(kDescription);
    const auto* pGroup = reinterpret_cast<CZARN_Group*>(Expect(u"GetGroup", {Arg(u"VUMeters")}));
    ASSERT_NE(pGroup, nullptr);
    EXPECT_EQ(pGroup->GetName(), "VUMeters");
    EXPECT_EQ(Expect(u"GetGroup", {Arg(u"vumeters")}), 0);  // group names are exact
    // Offsets are those of the "Preset" group's block.
    EXPECT_EQ(Expect(u"GetOffsetForData", {Arg(u"mix")}), 2);
    EXPECT_EQ(Expect(u"GetOffsetForData", {Arg(u"R")}), -1);

    std::unique_ptr<CBstr> pOnAir(reinterpret_cast<CBstr*>(Expect(u"GetOnAirData", {})));
    ASSERT_NE(pOnAir, nullptr);
    std::unique_ptr<CBstr> pPreset(reinterpret_cast<CBstr*>(Expect(u"GetOnAirDataEx", {Arg(u"Preset")})));
    ASSERT_NE(pPreset, nullptr);
    EXPECT_EQ(pPreset->GetLength(), 3);
}

TEST_F(DispatchEndToEnd, PollingRunsThroughTheModuleOnTheHostsClock) {
    processor.fallback = {std::vector<BYTE>{5, 6, 7, 8}, 0, 1};
    LoadDescription(kDescription);
    processor.requests.clear();
    AdvanceTime(Duration(500));   // the start timer
    AdvanceTime(Duration(1000));  // twenty polling passes
    int nMeters = 0;
    for (const auto& request : processor.requests) nMeters += request.nLocation == 1 ? 1 : 0;
    EXPECT_EQ(nMeters, 20);
    EXPECT_EQ(Expect(u"GetSingleValue", {Arg(u"R"), Arg(SHORT{1})}), 8);

    Expect(u"SuspendRead", {});
    processor.requests.clear();
    AdvanceTime(Duration(500));
    EXPECT_TRUE(processor.requests.empty());
    Expect(u"ResumeRead", {});
    AdvanceTime(Duration(50));
    EXPECT_EQ(processor.requests.size(), 1u);
    Expect(u"ReloadPresets", {});  // does nothing, and says nothing
}

TEST_F(DispatchEndToEnd, LinkedControlsFollowTheirVariableAndTheRegisteredMessages) {
    processor.fallback = {std::vector<BYTE>{0, 0, 0, 0}, 0, 1};
    LoadDescription(kDescription);
    zarn::test::FakeLinkedControl meter;
    EXPECT_EQ(
        Expect(u"LinkToVariable", {Arg(u"L"), Arg(SHORT{-1}), Arg(u"meter"), Arg(meter.AsLinkPointer())}), 0);
    const HWND hCtrl = ControlWindow();
    ASSERT_NE(hCtrl, nullptr);
    const UINT uUpdate = RegisterWindowMessageA("UM_UPDATEDATA");
    const UINT uInit = RegisterWindowMessageA("UM_INITCONTROL");
    Expect(u"SetSingleValue", {Arg(u"meter"), Arg(u"L"), Arg(LONG{3}), Arg(SHORT{1})});
    meter.shown.clear();
    SendMessageA(hCtrl, uUpdate, reinterpret_cast<WPARAM>("meter"), reinterpret_cast<LPARAM>("L"));
    ASSERT_FALSE(meter.shown.empty());
    EXPECT_EQ(meter.shown.back().values, (std::vector<LONG>{0, 3}));
    SendMessageA(hCtrl, uInit, reinterpret_cast<WPARAM>("meter"), reinterpret_cast<LPARAM>("L"));
    EXPECT_FALSE(meter.initialised.empty());

    Expect(u"DetachToVariable", {Arg(u"L"), Arg(u"meter")});
    meter.shown.clear();
    SendMessageA(hCtrl, uUpdate, reinterpret_cast<WPARAM>("meter"), reinterpret_cast<LPARAM>("L"));
    EXPECT_TRUE(meter.shown.empty());

    // The reloads read their group at once.
    processor.requests.clear();
    SendMessageA(hCtrl, RegisterWindowMessageA("UM_RELOAD_PRESET"), 0, 0);
    SendMessageA(hCtrl, RegisterWindowMessageA("UM_RELOAD_SETTINGS"), 0, 0);  // no such group
    ASSERT_EQ(processor.requests.size(), 1u);
    EXPECT_EQ(processor.requests[0].nLocation, 4);
    // A registered message nobody handles goes to the default procedure.
    EXPECT_EQ(SendMessageA(hCtrl, RegisterWindowMessageA("UM_TOOLTIP"), 1, 2), 0);
}

TEST_F(DispatchEndToEnd, TheAboutBoxReturnsWhenItIsClosed) {
    bool bSeen = false;
    dialogs.Then(1, [&bSeen](zplat::DialogDriver& driver) {
        bSeen = true;
        driver.Click(IDOK);
    });
    Expect(u"AboutBox", {});
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(Id(u"aboutbox"), DISPID_ABOUTBOX);
}

TEST_F(DispatchEndToEnd, AddressesMayComeAs32BitNumbers) {
    // A null common-tools object as a 32-bit integer is widened and taken.
    Expect(u"SetCommonTools", {Arg(LONG{0})});
    Expect(u"ExtractVariableFromCsvData", {Arg(u":VARS;\nX;1;0;0;0;0\n")});
    EXPECT_EQ(Expect(u"GetValueSize", {Arg(u"X")}), 1);
}

}  // namespace
}  // namespace zarn::endtoend
