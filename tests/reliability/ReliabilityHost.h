// The host of the reliability tests: the built module's control made by ProgID and called
// through IDispatch (HostFixture), in debug mode with its viewer refreshing, linked controls on
// every kind of variable, a main frame with timers, boxes answered from inside their loops, and
// a processor that answers error 54 when the test arms it.
#pragma once

#include <map>
#include <vector>

#include "platform/core/CriticalSection.h"
#include "tests/endtoend/HostFixture.h"
#include "tests/reliability/ActingPresenter.h"
#include "tests/reliability/HostFrame.h"
#include "tests/reliability/ViewerWatch.h"
#include "tests/support/ZARN_ErrorLogTap.h"

namespace zarn::reliability {

using endtoend::Answer;
using endtoend::Arg;
using zarn::test::FakeLinkedControl;

// Meters at location 1, Preset at 2, Settings at 4; MA, TA and TB join no group (index 99), so
// only the link messages show them.
inline constexpr const char16_t* kDescription =
    u":GROUPS;\r\n0;VUMeters;1;0;4\r\n1;Preset;2;0;2\r\n2;Settings;4;0;2\r\n"
    u":VARS;\r\nL;2;1;0;0;0\r\nR;2;1;2;0;1\r\nP;2;2;0;1;0\r\nS;2;4;0;2;0\r\n"
    u"MA;2;6;0;99;0\r\nTA;2;7;0;99;0\r\nTB;2;7;2;99;0\r\n";
inline constexpr int kMetersLocation = 1;
inline constexpr int kPresetLocation = 2;
inline constexpr int kSettingsLocation = 4;
inline constexpr LONG kHostValues[2] = {31, 32};     // MA
inline constexpr LONG kThreadValuesA[2] = {11, 12};  // TA
inline constexpr LONG kThreadValuesB[2] = {21, 22};  // TB

LONGLONG Address(const void* p);

class ReliabilityHost : public endtoend::HostFixture {
protected:
    ReliabilityHost();
    ~ReliabilityHost() override;

    // Tools (debug mode, the frame as main window), the description, the values and links, and
    // "VUMeters" chosen in the viewer, which starts its refresh. Polling starts 500 ms later.
    void StartHost();
    // The description again, through the dispatch interface: every group is read once.
    Answer Reload();
    // Picks "VUMeters" from the viewer's drop-down, as the user does: the refresh timer starts.
    void ShowMetersInViewer();
    // The next read of the meters by a polling pass answers error 54 (the reads of a description
    // load are never silent).
    void ArmSilentRead() { ++nSilentArmed; }
    // How often the control's destructor has run.
    int Destructions() const;
    // A new control made by ProgID in the same process: activated, given the tools and the
    // description, it polls and shows the meters; then it is released.
    void ExpectAFreshControlWorks();
    // The control's registry lock is free (the control lives).
    void ExpectLockFree(const char* pszWhen) const;

    HostFrame frame;
    ActingPresenter questions;
    ViewerWatch viewers{dialogs};
    zarn::ErrorLogTap log;
    FakeLinkedControl meterL, meterL2, meterR, presetMeter, settingsMeter, hostMeter, threadMeterA,
        threadMeterB;

    // The processor: reads per location, error-54 answers, the last block given for the meters,
    // and a hook that runs on every read before it is answered.
    std::map<int, int> readsAt;
    int nSilentArmed = 0;
    int nSilentAnswers = 0;
    bool bLoading = false;
    std::vector<BYTE> lastMetersBlock;
    std::function<void(int nLocation)> onRead;

    HWND hwndControl = nullptr;
    const CRITICAL_SECTION* pLock = nullptr;

private:
    void OnProcessorRead();
    void Link(const char16_t* pszVariable, const char16_t* pszControl, FakeLinkedControl& control);
    int m_nBlocks = 0;
};

}  // namespace zarn::reliability
