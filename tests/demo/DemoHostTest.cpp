// The demo host driving the built module on the manual clock: the polling rates, the linked
// controls, a preset written back and read again, the processor question answered Retry and
// Cancel, registration and the debug mode's description.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <thread>

#include "host/ZARN_DemoRegistration.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/GuidText.h"
#include "platform/com/ModuleLoading.h"
#include "platform/com/detail/RegistryStore.h"
#include "platform/dialogs/MessageBoxStyles.h"
#include "platform/loop/RegisteredMessages.h"
#include "platform/loop/WindowFunctions.h"
#include "tests/demo/DemoHostFixture.h"

namespace zarn::demo {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using ::testing::StartsWith;

constexpr const char* kQuestion = "The processor is not responding.\n Do you want to leave or retry";

const ZARN_DemoVariable& Variable(const CZARN_DemoHost& host, const std::string& strName) {
    for (const ZARN_DemoVariable& variable : host.MemoryMap().Variables()) {
        if (variable.strName == strName) return variable;
    }
    ADD_FAILURE() << "no variable " << strName;
    static const ZARN_DemoVariable kNone;
    return kNone;
}

TEST_F(DemoHostTest, PollsTheMetersTwentyTimesASecondAndThePlugInsWithEveryTwentiethRead) {
    StartHost();
    EXPECT_EQ(host->Registration().eOutcome, EZARN_DemoRegistration::Registered);
    RunUntilPolling();
    const ZARN_DemoGroupStatistics meters = Group("VUMeters");
    const ZARN_DemoGroupStatistics plugIns = Group("PlugIns");
    std::vector<long> shows;
    for (const CZARN_DemoLinkedControl& linked : host->LinkedControls()) shows.push_back(linked.Shows());

    const zplat::TimePoint start = Now();
    ASSERT_EQ(Run(seconds(10)), EZARN_DemoEnd::Time);
    EXPECT_EQ(Now() - start, seconds(10));
    const ZARN_DemoGroupStatistics metersAfter = Group("VUMeters");
    EXPECT_EQ(metersAfter.nReads - meters.nReads, 200);
    EXPECT_EQ(metersAfter.nGood - meters.nGood, 200);
    // "PlugIns" goes with every twentieth good read, and its own read counts among the twenty:
    // it follows every nineteenth meter read.
    const ZARN_DemoGroupStatistics plugInsAfter = Group("PlugIns");
    EXPECT_NEAR(plugInsAfter.nGood - plugIns.nGood, 200 / 19.0, 1.0);
    EXPECT_EQ(plugInsAfter.AchievedPeriod(), 19 * milliseconds(50));
    EXPECT_EQ(metersAfter.AchievedPeriod(), milliseconds(50));
    EXPECT_EQ(metersAfter.nLateIntervals, 0);
    EXPECT_EQ(Group("Preset").nReads, 1);  // the description's read only: presets are read on request

    // Every meter was shown each read, and moved; presets and settings were only initialised.
    std::size_t i = 0;
    for (const CZARN_DemoLinkedControl& linked : host->LinkedControls()) {
        const long nShown = linked.Shows() - shows[i++];
        if (linked.Group() == "VUMeters") {
            EXPECT_EQ(nShown, 200) << linked.Variable();
            EXPECT_GT(linked.Changes(), 40) << linked.Variable();
            ASSERT_EQ(linked.Values().size(), 2u) << linked.Variable();
            EXPECT_LE(linked.Values()[0], linked.Values()[1]) << "the peak holds the level";
            EXPECT_LE(linked.Values()[1], 255);
        } else if (linked.Group() == "PlugIns") {
            EXPECT_EQ(nShown, plugInsAfter.nGood - plugIns.nGood) << linked.Variable();
        } else {
            EXPECT_EQ(nShown, 0) << linked.Variable();
            EXPECT_EQ(linked.Inits(), 1) << linked.Variable();
        }
    }
}

// The host links what the control reads: a variable left in a group that a later record replaced
// is no member of the group the control polls, and gets no control.
TEST_F(DemoHostTest, LinksTheMembersOfTheGroupsTheControlReads) {
    const std::filesystem::path description = folder.Path() / "replaced.csv";
    std::ofstream(description) << ":GROUPS;\n0;VUMeters;1;4096;6\n"
                                  ":VARS;\nRETIRED_METER;2;1;4100;0;2\n"
                                  ":GROUPS;\n0;VUMeters;1;4096;4\n"
                                  ":VARS;\nLEFT_METER;2;1;4096;0;0\nRIGHT_METER;2;1;4098;0;1\n";
    options.strDescription = description.string();
    options.strMemory = "";
    StartHost();
    RunUntilPolling();
    std::vector<std::string> linked;
    for (const CZARN_DemoLinkedControl& control : host->LinkedControls()) {
        linked.push_back(control.Variable());
        EXPECT_GT(control.Shows(), 0) << control.Variable() << " is not read by the control";
    }
    EXPECT_EQ(linked, (std::vector<std::string>{"LEFT_METER", "RIGHT_METER"}));
}

TEST_F(DemoHostTest, APresetChangeIsWrittenToTheProcessorAndReadBack) {
    StartHost();
    RunUntilPolling();
    CZARN_DemoControl& control = host->Control();
    CZARN_DemoMemory& memory = host->Processor().Memory();

    // A one-value variable: the value goes to its byte of processor memory.
    const ZARN_DemoVariable& gain = Variable(*host, "INPUT3_GAIN");
    CZARN_DemoLinkedControl* pGain = host->LinkedControl(gain.strName);
    ASSERT_NE(pGain, nullptr);
    EXPECT_EQ(control.SetSingleValue(pGain->ControlName(), gain.strName, 77, 0), S_OK);
    control.UpdateDataSendToHardware(pGain->ControlName(), gain.strName);
    EXPECT_EQ(memory.At(gain.nLocation, gain.nAddress), 77);
    EXPECT_EQ(pGain->Values(), std::vector<LONG>{77});

    // A multi-value variable: all of its bytes go, the others keep theirs.
    const ZARN_DemoVariable& bands = Variable(*host, "EQUALISER_BANDS");
    CZARN_DemoLinkedControl* pBands = host->LinkedControl(bands.strName);
    ASSERT_NE(pBands, nullptr);
    // The control holds what it read at power-on (examples/memory.csv); the processor's bytes
    // have been changed since, and are all overwritten by the control's.
    ASSERT_EQ(pBands->Values(), (std::vector<LONG>{134, 124, 128, 140}));
    const BYTE abBefore[4] = {1, 2, 3, 4};
    memory.Write(bands.nLocation, bands.nAddress, abBefore, 4);
    EXPECT_EQ(control.SetSingleValue(pBands->ControlName(), bands.strName, 200, 2), S_OK);
    control.UpdateDataSendToHardware(pBands->ControlName(), bands.strName);
    EXPECT_EQ(memory.Read(bands.nLocation, bands.nAddress, 4), (std::vector<BYTE>{134, 124, 200, 140}));
    EXPECT_EQ(host->Statistics().Writes(), 2);
    EXPECT_EQ(host->Statistics().LostWrites(), 0);

    // The front panel changes the preset; the reload brings it to the control and its controls.
    const BYTE bPanelGain = 55;
    memory.Write(gain.nLocation, gain.nAddress, &bPanelGain, 1);
    const ZARN_DemoVariable& name = Variable(*host, "PRESET_NAME");
    memory.Write(name.nLocation, name.nAddress, reinterpret_cast<const BYTE*>("LIVE"), 4);
    const long nPresetReads = Group("Preset").nReads;
    control.ReloadPreset();
    EXPECT_EQ(Group("Preset").nReads, nPresetReads + 1);
    EXPECT_EQ(pGain->Values(), std::vector<LONG>{55});
    LONG lValue = 0;
    EXPECT_EQ(control.GetSingleValue(gain.strName, 0, lValue), S_OK);
    EXPECT_EQ(lValue, 55);
    EXPECT_EQ(host->LinkedControl(name.strName)->Values(),
              (std::vector<LONG>{'L', 'I', 'V', 'E', ' ', 'm', 'i', 'x'}));
    EXPECT_EQ(pBands->Values(), (std::vector<LONG>{134, 124, 200, 140}));

    const ZARN_DemoVariable& rate = Variable(*host, "SAMPLE_RATE");
    const BYTE bRate = 2;
    memory.Write(rate.nLocation, rate.nAddress, &bRate, 1);
    control.ReloadSettings();
    EXPECT_EQ(host->LinkedControl(rate.strName)->Values(), std::vector<LONG>{2});
}

TEST_F(DemoHostTest, AFailedCallKeepsTheControlsOwnSentence) {
    StartHost();
    CZARN_DemoControl& control = host->Control();
    LONG lValue = 0;
    EXPECT_EQ(control.GetSingleValue("INPUT3_GAIN", 0, lValue), S_OK);
    EXPECT_EQ(control.LastCallError(), "");
    // The control refuses calls from another thread, and says so in that thread's error object.
    HRESULT hr = S_OK;
    std::thread other([&] { hr = control.GetSingleValue("INPUT3_GAIN", 0, lValue); });
    other.join();
    EXPECT_EQ(hr, RPC_E_WRONG_THREAD);
    EXPECT_EQ(
        control.LastCallError(),
        "GetSingleValue: called on a thread other than the control's own; every call goes on the thread that "
        "created the control.");
    EXPECT_EQ(control.GetSingleValue("INPUT3_GAIN", 0, lValue), S_OK);
    EXPECT_EQ(control.LastCallError(), "");
}

struct QuestionCase {
    const char* pszName;
    const char* pszMessageBox;  // the "MESSAGEBOX" answer
    UINT uStyle;
    bool bHostStyled;
};

void PrintTo(const QuestionCase& c, std::ostream* pOut) {
    *pOut << c.pszName;
}

class DemoQuestionTest : public DemoHostTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(DemoQuestionTest, RetryKeepsTheControlReading) {
    options.strMessageBox = GetParam().pszMessageBox;
    StartHost();
    RunUntilPolling();
    const ZARN_DemoGroupStatistics before = Group("VUMeters");
    for (int i = 0; i < 10; ++i) user.Press(IDRETRY);
    host->Processor().SetFault(EZARN_DemoFault::NotResponding);
    Run(milliseconds(500));

    // Each silent read asks, and each Retry sets the polling going again at once.
    ASSERT_EQ(user.shown.size(), 10u);
    for (const zplat::MessageBoxRequest& request : user.shown) {
        EXPECT_EQ(request.strText, kQuestion);
        EXPECT_EQ(request.uStyle, GetParam().uStyle);
        EXPECT_EQ(request.bHostStyled, GetParam().bHostStyled);
        if (GetParam().bHostStyled) {
            EXPECT_EQ(request.strHostStyle, GetParam().pszMessageBox);
        }
    }
    EXPECT_EQ(Group("VUMeters").nNotResponding - before.nNotResponding, 10);
    EXPECT_EQ(user.nUnscripted, 0);

    host->Processor().SetFault(EZARN_DemoFault::None);
    const ZARN_DemoGroupStatistics failing = Group("VUMeters");
    Run(seconds(1));
    EXPECT_EQ(Group("VUMeters").nGood - failing.nGood, 20);
    EXPECT_EQ(user.shown.size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(Styles, DemoQuestionTest,
                         ::testing::Values(QuestionCase{"SystemBox", "", MB_SYSTEMMODAL | MB_RETRYCANCEL,
                                                        false},
                                           QuestionCase{"HostStyled", "Dark", MB_RETRYCANCEL, true}),
                         [](const auto& test) { return std::string(test.param.pszName); });

TEST_F(DemoHostTest, CancelClosesTheHostThroughItsMainFrame) {
    StartHost();
    RunUntilPolling();
    user.Press(IDCANCEL);
    host->Processor().SetFault(EZARN_DemoFault::NotResponding);
    const int nCloses = host->MainWindow().Closes();
    const zplat::TimePoint start = Now();
    EXPECT_EQ(Run(seconds(10)), EZARN_DemoEnd::Closed);
    EXPECT_LT(Now() - start, milliseconds(100));  // at the first silent read
    EXPECT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(host->MainWindow().Closes(), nCloses + 1);
    EXPECT_FALSE(host->MainWindow().ClosedByTime());

    // The control stopped reading; the host's next run ends on its own time.
    host->Processor().SetFault(EZARN_DemoFault::None);
    const long nReads = Group("VUMeters").nReads;
    EXPECT_EQ(Run(seconds(2)), EZARN_DemoEnd::Time);
    EXPECT_EQ(Group("VUMeters").nReads, nReads);
}

TEST_F(DemoHostTest, ADebugDescriptionGoesToTheDisplayManagerAndTheProjectFolder) {
    options.bDebug = true;
    StartHost();
    RunUntilPolling();  // the viewer refreshes meanwhile
    // The viewer sends this when the user accepts the configuration dialog; the host sends it here.
    const std::string strText = "CONTROL;Fader;INPUT1_GAIN\nPHYSICAL;0;255\n";
    const std::filesystem::path before = std::filesystem::current_path();
    SendMessageA(host->Control().Window(), RegisterWindowMessageA("UM_ADDNEWDESCRIPTION"),
                 reinterpret_cast<WPARAM>(strText.c_str()), reinterpret_cast<LPARAM>("INPUT1_GAIN"));
    std::filesystem::current_path(before);  // the control may move it into the DEBUG folder

    EXPECT_EQ(host->DisplayManager().Descriptions(), std::vector<std::string>{strText});
    std::ifstream file(std::filesystem::path(options.strProjectDir) / "DEBUG" / "INPUT1_GAIN.desc",
                       std::ios::binary);
    ASSERT_TRUE(file) << "the description file is in the project's DEBUG folder";
    const std::string strStored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(strStored, "CONTROL;Fader;INPUT1_GAIN\r\nPHYSICAL;0;255\r\n");
}

// The registry read and written for the control's class, in a scratch registry.
class DemoRegistrationTest : public ::testing::Test {
protected:
    DemoRegistrationTest() {
        if (const char* pszBefore = std::getenv("ZARN_REGISTRY")) m_before = pszBefore;
        setenv("ZARN_REGISTRY", (folder.Path() / "registry.db").c_str(), 1);
    }
    ~DemoRegistrationTest() override {
        if (m_before) {
            setenv("ZARN_REGISTRY", m_before->c_str(), 1);
        } else {
            unsetenv("ZARN_REGISTRY");
        }
    }
    static void NameInRegistry(const std::string& strModule) {
        CLSID clsid{};
        ASSERT_EQ(CLSIDFromProgID(CZARN_DemoControl::kProgId, &clsid), S_OK);
        zplat::RegistryStore store;
        ASSERT_EQ(store.Open(), S_OK);
        ASSERT_EQ(store.SetValue("CLSID\\" + zplat::GuidToString(clsid) + "\\InprocServer32", "", strModule),
                  S_OK);
    }
    static void Let(ZARN_DemoRegistrationResult& result) {
        if (result.hModule != nullptr) FreeLibrary(result.hModule);
        result.hModule = nullptr;
    }

    ScratchFolder folder;

private:
    std::optional<std::string> m_before;
};

TEST_F(DemoRegistrationTest, RegistersOnlyWhenTheRegistryNamesNoneOrAnotherFile) {
    const std::string strModule = std::filesystem::path(ZARN_MODULE_PATH).lexically_normal().string();
    EXPECT_EQ(ZARN_DemoRegisteredModule(), std::nullopt);

    ZARN_DemoRegistrationResult first = ZARN_DemoEnsureRegistered(strModule);
    EXPECT_EQ(first.eOutcome, EZARN_DemoRegistration::Registered) << first.strError;
    EXPECT_EQ(first.strWasAt, "");
    EXPECT_NE(first.hModule, nullptr);
    EXPECT_EQ(ZARN_DemoRegisteredModule(), strModule);
    Let(first);

    // The same file, however it is named, is not registered again.
    const std::filesystem::path module(strModule);
    const std::string strOtherSpelling =
        (module.parent_path() / ".." / module.parent_path().filename() / module.filename()).string();
    for (const std::string& strSame : {strModule, strOtherSpelling}) {
        ZARN_DemoRegistrationResult again = ZARN_DemoEnsureRegistered(strSame);
        EXPECT_EQ(again.eOutcome, EZARN_DemoRegistration::AlreadyRegistered) << strSame;
        EXPECT_EQ(again.hModule, nullptr);
    }

    // Another file (a module since moved) is replaced by this one.
    const std::string strMoved = (folder.Path() / "old" / "ZARN_DataManager.OCX").string();
    NameInRegistry(strMoved);
    ZARN_DemoRegistrationResult moved = ZARN_DemoEnsureRegistered(strModule);
    EXPECT_EQ(moved.eOutcome, EZARN_DemoRegistration::Registered) << moved.strError;
    EXPECT_EQ(moved.strWasAt, strMoved);
    EXPECT_EQ(ZARN_DemoRegisteredModule(), strModule);
    Let(moved);

    // A file that is no module fails, and the registry keeps what it had.
    const std::string strMissing = (folder.Path() / "missing.OCX").string();
    ZARN_DemoRegistrationResult missing = ZARN_DemoEnsureRegistered(strMissing);
    EXPECT_EQ(missing.eOutcome, EZARN_DemoRegistration::Failed);
    EXPECT_THAT(missing.strError, ::testing::HasSubstr(strMissing));
    EXPECT_EQ(missing.hModule, nullptr);
    EXPECT_EQ(ZARN_DemoRegisteredModule(), strModule);
}

}  // namespace
}  // namespace zarn::demo
