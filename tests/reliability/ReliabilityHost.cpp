/*
 * Drives the control through its dispatch interface and plays the processor behind it. StartHost
 * hands over the tools, loads the description, writes values, links controls and picks the
 * viewer's group; it takes the window and the registry lock last, and ExpectLockFree needs that
 * lock. Reads of the processor go through OnProcessorRead, which sets the answer and remembers the
 * last meters block, so ExpectAFreshControlWorks can compare what a meter shows with the bytes
 * given.
 */
#include "tests/reliability/ReliabilityHost.h"

#include <algorithm>
#include <string>

#include "platform/com/ComRuntime.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/loop/MessageLoop.h"
#include "tests/reliability/ControlLockProbe.h"
#include "ui/ViewerTemplate.h"

namespace zarn::reliability {

namespace {

// Destructions compares whole log texts with this, so an entry with anything added to it would not
// count.
const std::string kDestroyed = "CZARN_DataManagerCtrl::~CZARN_DataManagerCtrl";

}  // namespace

LONGLONG Address(const void* p) {
    return static_cast<LONGLONG>(reinterpret_cast<LONG_PTR>(p));
}

ReliabilityHost::ReliabilityHost() {
    EXPECT_TRUE(frame.CreateTargetWindow(nullptr, "host frame"));
    processor.onRead = [this] { OnProcessorRead(); };
}

ReliabilityHost::~ReliabilityHost() {
    // While the frame, the presenters and the meters still exist.
    ReleaseControl();
}

void ReliabilityHost::OnProcessorRead() {
    const int nLocation = processor.requests.back().nLocation;
    // Counted before the answer is chosen, so silent reads and the reads of a load are included.
    // The hook runs before the arming is tested: a hook that arms a silent read for the meters
    // silences this very read, unless a load is running.
    ++readsAt[nLocation];
    // A copy: the hook may set another.
    if (const std::function<void(int)> hook = onRead) hook(nLocation);
    if (nLocation == kMetersLocation && nSilentArmed > 0 && !bLoading) {
        --nSilentArmed;
        ++nSilentAnswers;
        processor.fallback = {std::nullopt, 54, 1};
        return;
    }
    // Each answered read gets four consecutive bytes that differ from the previous block: the
    // first is 4, 5, 6, 7, the second 8, 9, 10, 11. The cast wraps at 256, so the 64th block
    // starts at 0 again.
    const auto b = static_cast<BYTE>(4 * ++m_nBlocks);
    std::vector<BYTE> block = {b, static_cast<BYTE>(b + 1), static_cast<BYTE>(b + 2),
                               static_cast<BYTE>(b + 3)};
    if (nLocation == kMetersLocation) lastMetersBlock = block;
    processor.fallback = {std::move(block), 0, 1};
}

void ReliabilityHost::Link(const char16_t* pszVariable, const char16_t* pszControl,
                           FakeLinkedControl& control) {
    EXPECT_EQ(Expect(u"LinkToVariable",
                     {
                         Arg(pszVariable),
                         Arg(SHORT{0}),
                         Arg(pszControl),
                         Arg(Address(&control)),
                     }),
              0);
}

void ReliabilityHost::StartHost() {
    tools.information["DEBUG"] = "DEBUG";
    tools.tools["MAINFRAMEWND"] = static_cast<CWnd*>(&frame);
    // The cast comes before Address, which takes a void pointer: without it the number would be
    // the address of the whole object, not of its CZARN_OleWndEx base.
    Expect(u"SetCommonTools", {Arg(Address(static_cast<CZARN_OleWndEx*>(&tools)))});
    EXPECT_EQ(Reload().hr, S_OK);
    Expect(u"AddVariable", {Arg(u"HOSTV")});
    Expect(u"SetValues", {Arg(u"host"), Arg(u"MA"), Arg(Address(kHostValues)), Arg(SHORT{2}), Arg(SHORT{0})});
    Expect(u"SetValues",
           {Arg(u"host"), Arg(u"TA"), Arg(Address(kThreadValuesA)), Arg(SHORT{2}), Arg(SHORT{0})});
    Expect(u"SetValues",
           {Arg(u"host"), Arg(u"TB"), Arg(Address(kThreadValuesB)), Arg(SHORT{2}), Arg(SHORT{0})});
    Link(u"L", u"LM", meterL);
    Link(u"l", u"LM2", meterL2);
    Link(u"R", u"RM", meterR);
    Link(u"P", u"PM", presetMeter);
    Link(u"S", u"SM", settingsMeter);
    Link(u"MA", u"M1", hostMeter);
    Link(u"TA", u"T1", threadMeterA);
    Link(u"TB", u"T2", threadMeterB);
    ShowMetersInViewer();
    hwndControl = ControlWindow();
    pLock = RegistryLockBehind(hwndControl);
    EXPECT_NE(pLock, nullptr);
}

Answer ReliabilityHost::Reload() {
    // While this is set, OnProcessorRead leaves an armed silent read pending for a later pass and
    // answers with bytes.
    bLoading = true;
    Answer answer = Call(u"ExtractVariableFromCsvData", {Arg(kDescription)});
    bLoading = false;
    return answer;
}

void ReliabilityHost::ShowMetersInViewer() {
    // A failed ASSERT returns from this function only; StartHost carries on after it.
    ASSERT_NE(viewers.pViewer, nullptr);
    zplat::DialogDriver driver(*viewers.pViewer);
    ASSERT_TRUE(driver.OpenDropDown(IDC_GROUP_COMBO));
    ASSERT_TRUE(driver.CloseDropDown(IDC_GROUP_COMBO, 0));
}

int ReliabilityHost::Destructions() const {
    const std::vector<std::string> texts = log.Texts();
    return static_cast<int>(std::count(texts.begin(), texts.end(), kDestroyed));
}

void ReliabilityHost::ExpectLockFree(const char* pszWhen) const {
    ASSERT_NE(pLock, nullptr);
    EXPECT_EQ(zplat::CriticalSectionDepth(pLock), 0) << pszWhen;
    EXPECT_FALSE(zplat::CriticalSectionHeld(pLock)) << pszWhen;
}

void ReliabilityHost::ExpectAFreshControlWorks() {
    // The second control goes into the same pDispatch and pOleObject, so a reference still held
    // there would be overwritten and never released.
    ASSERT_EQ(pDispatch, nullptr) << "the first control is still held";
    const int nDestroyedBefore = Destructions();
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"ZARNDATAMANAGER.ZARNDataManagerCtrl.1", &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&pDispatch)),
              S_OK);
    ASSERT_EQ(pDispatch->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&pOleObject)), S_OK);
    EXPECT_EQ(pOleObject->SetClientSite(nullptr), S_OK);
    const RECT place{0, 0, 10, 10};
    EXPECT_EQ(
        pOleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, hostWindow.GetSafeHwnd(), &place),
        S_OK);
    const CRITICAL_SECTION* pFreshLock = RegistryLockBehind(ControlWindow());
    ASSERT_NE(pFreshLock, nullptr);

    // A hook or an armed silent read left from the test would otherwise act on the fresh control's
    // reads.
    onRead = nullptr;
    nSilentArmed = 0;
    Expect(u"SetCommonTools", {Arg(Address(static_cast<CZARN_OleWndEx*>(&tools)))});
    EXPECT_EQ(Reload().hr, S_OK);
    FakeLinkedControl meter;
    EXPECT_EQ(Expect(u"LinkToVariable", {Arg(u"R"), Arg(SHORT{0}), Arg(u"fresh"), Arg(Address(&meter))}), 0);
    zplat::AdvanceTime(zplat::Duration(600));  // the start timer at 500, passes at 550 and 600
    ASSERT_GE(meter.shown.size(), 2u);
    ASSERT_EQ(lastMetersBlock.size(), 4u);
    // R is the second member of VUMeters, after the two values of L, so it shows bytes 2 and 3 of
    // the block.
    EXPECT_EQ(meter.shown.back().values, (std::vector<LONG>{lastMetersBlock[2], lastMetersBlock[3]}));
    // Position 1 of L, asked for by its lower-case name, is byte 1 of the same block.
    EXPECT_EQ(Expect(u"GetSingleValue", {Arg(u"l"), Arg(SHORT{1})}), lastMetersBlock[1]);
    EXPECT_EQ(zplat::CriticalSectionDepth(pFreshLock), 0);
    EXPECT_FALSE(zplat::CriticalSectionHeld(pFreshLock));
    ReleaseControl();
    EXPECT_EQ(Destructions(), nDestroyedBefore + 1) << "the fresh control went with its last reference";
}

}  // namespace zarn::reliability
