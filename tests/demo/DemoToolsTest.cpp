// The host's tools as the control calls them, late-bound through their call forms: the common
// tools' answers, the communication layer's reads and writes and what it counts, the display
// manager and a linked control.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "host/CZARN_DemoCommonTools.h"
#include "host/CZARN_DemoCommunicationLayer.h"
#include "host/CZARN_DemoDisplayManager.h"
#include "host/CZARN_DemoLinkedControl.h"
#include "outside/CBstr.h"
#include "platform/loop/CWnd.h"

namespace {

using std::chrono::milliseconds;

// Calls each tool by method name through InvokeHelperEx, with a pointer for the answer and then
// the arguments; 1 means the call fitted its form, 0 that it did not. The communication layer
// joins the other pieces: GetData reads the processor, times the answer on the manual clock and
// counts it for the group whose area was read, while SetData passes bytes on and counts those
// lost. The tests therefore check both what the caller gets and what the statistics say.
std::string Answer(CZARN_OleWndEx& tools, const char* pszKey) {
    CString strAnswer;
    // An unknown key is still a call that fits: it returns 1 and the text comes back empty.
    EXPECT_EQ(tools.InvokeHelperEx("GetInformation", &strAnswer, pszKey), 1);
    return strAnswer.GetString();
}

// One set of host settings and the text expected for each key. The answers are always text, so a
// flag comes back as a word when set and as an empty text when not.
struct InformationCase {
    const char* pszName;
    ZARN_DemoInformation information;
    const char* pszNoMsgBox;
    const char* pszDebug;
    const char* pszMessageBox;
    const char* pszAppPath;
    const char* pszProjectDir;
};

void PrintTo(const InformationCase& c, std::ostream* pOut) {
    *pOut << c.pszName;
}

class DemoCommonToolsTest : public ::testing::TestWithParam<InformationCase> {};

TEST_P(DemoCommonToolsTest, AnswersTheHostsSettings) {
    const InformationCase& c = GetParam();
    // The three null pointers are the layer, the display manager and the main frame; answers about
    // settings need none of them.
    CZARN_DemoCommonTools tools(c.information, nullptr, nullptr, nullptr);
    EXPECT_EQ(Answer(tools, "NoMsgBox"), c.pszNoMsgBox);
    EXPECT_EQ(Answer(tools, "DEBUG"), c.pszDebug);
    EXPECT_EQ(Answer(tools, "MESSAGEBOX"), c.pszMessageBox);
    // The two folders end differently: APPPATH loses its closing separator, "/opt/show/" becoming
    // "/opt/show", while ProjectDir gains one if it has none.
    EXPECT_EQ(Answer(tools, "APPPATH"), c.pszAppPath);
    EXPECT_EQ(Answer(tools, "ProjectDir"), c.pszProjectDir);
    EXPECT_EQ(Answer(tools, "projectdir"), "") << "keys match exactly";
}

// In the last case a backslash counts as a separator too: it is cut from the application path, and
// the project folder gets no slash after it. With nothing set, ProjectDir stays empty and does not
// become "/".
INSTANTIATE_TEST_SUITE_P(
    Settings, DemoCommonToolsTest,
    ::testing::Values(InformationCase{"NothingSet", {}, "", "", "", "", ""},
                      InformationCase{"EverythingSet",
                                      {true, true, "Dark", "/opt/show/", "/home/ann/Show1"},
                                      "true",
                                      "DEBUG",
                                      "Dark",
                                      "/opt/show",
                                      "/home/ann/Show1/"},
                      InformationCase{"FoldersAsWindowsWritesThem",
                                      {false, false, "", "C:\\Show\\", "C:\\Show\\Project\\"},
                                      "",
                                      "",
                                      "",
                                      "C:\\Show",
                                      "C:\\Show\\Project\\"}),
    [](const auto& test) { return std::string(test.param.pszName); });

TEST(DemoCommonTools, HandsOutTheToolsAndTheMainFrame) {
    CZARN_DemoDisplayManager displayManager;
    // Common tools take the layer's place here, as only the address handed back is compared.
    CZARN_DemoCommonTools layerOnly({}, &displayManager, nullptr, nullptr);
    CWnd mainFrame;
    CZARN_DemoCommonTools tools({}, &layerOnly, &displayManager, &mainFrame);
    const auto tool = [&tools](const char* pszName) {
        // Starts as a non-null value, so the null expected for "Printer" must have been written by
        // the call.
        void* pTool = reinterpret_cast<void*>(1);
        EXPECT_EQ(tools.InvokeHelperEx("GetTool", &pTool, pszName), 1);
        return pTool;
    };
    // The pointer travels as void*, which loses its type, so it has to be the address of the
    // CZARN_OleWndEx part; the cast makes the comparison use that one.
    EXPECT_EQ(tool("CommunicationLayer"), static_cast<CZARN_OleWndEx*>(&layerOnly));
    EXPECT_EQ(tool("DISPLAYMANAGER"), static_cast<CZARN_OleWndEx*>(&displayManager));
    EXPECT_EQ(tool("MAINFRAMEWND"), &mainFrame);
    EXPECT_EQ(tool("Printer"), nullptr);

    EXPECT_EQ(displayManager.InvokeHelperEx("AppendDescription", nullptr, "one"), 1);
    EXPECT_EQ(displayManager.InvokeHelperEx("AppendDescription", nullptr, "two"), 1);
    EXPECT_EQ(displayManager.Descriptions(), (std::vector<std::string>{"one", "two"}));
}

class DemoCommunicationLayerTest : public ::testing::Test {
protected:
    // Reads through the call form, as the control does; the block is the test's.
    std::unique_ptr<CBstr> Read(int nLocation, int nAddress, int nSize, int& rnError) {
        CBstr* pBlock = nullptr;
        // A value no case expects, so an error of 0 proves that the call wrote it.
        rnError = 9999;
        EXPECT_EQ(layer.InvokeHelperEx("GetData", &pBlock, nLocation, nAddress, nSize, &rnError), 1);
        // Stays null when no block came; otherwise the unique_ptr deletes the block when the test
        // is done with it.
        return std::unique_ptr<CBstr>(pBlock);
    }

    zplat::ManualClock clock;
    zplat::ScopedClock scope{clock};
    // The processor and the statistics are declared before the layer built on them, so they are
    // also destroyed after it.
    CZARN_DemoProcessor processor;
    CZARN_DemoReadStatistics statistics{{"VUMeters", "Preset"}};
    // Each area is a group's name, location, first address and size; the names are those given to
    // the statistics.
    CZARN_DemoCommunicationLayer layer{
        processor, statistics, {{"VUMeters", 1, 4096, 4}, {"Preset", 2, 0, 3}}};
};

TEST_F(DemoCommunicationLayerTest, CountsEachReadForItsGroupAndHowItEnded) {
    const BYTE abPreset[] = {10, 20, 30};
    processor.Memory().Write(2, 0, abPreset, 3);
    int nError = 0;
    std::unique_ptr<CBstr> pBlock = Read(2, 0, 3, nError);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(nError, 0);
    EXPECT_EQ(pBlock->GetLength(), 3);
    EXPECT_EQ(pBlock->GetAt(2), 30);

    // The order matters: the read after the slow one shows the long interval, and ending with None
    // leaves a last time of zero.
    const struct {
        EZARN_DemoFault eFault;
        bool bBlock;
        int nError;
    } reads[] = {{EZARN_DemoFault::NotResponding, false, 54},
                 {EZARN_DemoFault::NoBlock, false, 0},
                 {EZARN_DemoFault::ShortBlock, true, 0},
                 {EZARN_DemoFault::Slow, true, 0},
                 {EZARN_DemoFault::None, true, 0}};
    for (const auto& read : reads) {
        processor.SetFault(read.eFault);
        // The reads begin at 50, 100, 150 and 200 ms. The slow one holds the clock until 400, so
        // the last begins at 450.
        clock.Advance(milliseconds(50));
        pBlock = Read(1, 4096, 4, nError);
        EXPECT_EQ(pBlock != nullptr, read.bBlock) << ZARN_DemoFaultName(read.eFault);
        EXPECT_EQ(nError, read.nError) << ZARN_DemoFaultName(read.eFault);
    }
    const ZARN_DemoGroupStatistics& meters = *statistics.Find("VUMeters");
    EXPECT_EQ(meters.nReads, 5);
    // The slow answer and the last one. A late but whole block is good, and the four outcomes add
    // up to the five reads: 2 + 1 + 1 + 1.
    EXPECT_EQ(meters.nGood, 2);
    EXPECT_EQ(meters.nNotResponding, 1);
    EXPECT_EQ(meters.nNoBlock, 1);
    EXPECT_EQ(meters.nShortBlock, 1);
    EXPECT_EQ(meters.maxTime, milliseconds(200));  // the slow answer, on the loop's clock
    EXPECT_EQ(meters.lastTime, zplat::ClockDuration::zero());
    EXPECT_EQ(meters.totalTime, milliseconds(200));
    // Reads 50 ms apart, but the one after the slow answer came 250 ms after it began.
    EXPECT_EQ(meters.nIntervals, 4);
    EXPECT_EQ(meters.nLateIntervals, 1);
    // Intervals run from the start of one read to the start of the next: 50 + 50 + 50 + 250 = 400
    // ms over four, so 100 ms on average.
    EXPECT_EQ(meters.AchievedPeriod(), milliseconds(400) / 4);
    // The last read was good and took no time, so it ended at the present moment.
    EXPECT_EQ(meters.lastGood, clock.Now());
    EXPECT_EQ(statistics.Find("Preset")->nGood, 1);

    // A read of an area no group names is counted apart.
    pBlock = Read(9, 0, 1, nError);
    ASSERT_NE(statistics.Find(""), nullptr);
    EXPECT_EQ(statistics.Find("")->nReads, 1);
}

TEST_F(DemoCommunicationLayerTest, WritesGoToTheProcessorUnlessItIsSilent) {
    const BYTE abBytes[] = {5, 6};
    EXPECT_EQ(layer.InvokeHelperEx("SetData", nullptr, 2, 1, 2, abBytes), 1);
    EXPECT_EQ(processor.Memory().Read(2, 1, 2), (std::vector<BYTE>{5, 6}));
    processor.SetFault(EZARN_DemoFault::NotResponding);
    const BYTE abLost[] = {9, 9};
    // The lost write still returns 1, since the result only says that the arguments fitted the
    // form. The loss shows in the unchanged bytes and in LostWrites.
    EXPECT_EQ(layer.InvokeHelperEx("SetData", nullptr, 2, 1, 2, abLost), 1);
    EXPECT_EQ(processor.Memory().Read(2, 1, 2), (std::vector<BYTE>{5, 6}));
    // Writes counts the lost one as well.
    EXPECT_EQ(statistics.Writes(), 2);
    EXPECT_EQ(statistics.LostWrites(), 1);
    // A call outside its form never reaches the processor.
    EXPECT_EQ(layer.InvokeHelperEx("SetData", nullptr, 256, 1, 2, abBytes), 0);
    // Location 256 is past the highest, 255, so the form turns the call away before it is counted.
    EXPECT_EQ(statistics.Writes(), 2);
}

TEST(DemoLinkedControl, KeepsWhatItWasShownAndCountsTheMoves) {
    // The last argument is the number of values: with two the link index is -1, with one, as for
    // "GAIN", it is 0.
    CZARN_DemoLinkedControl meter("VUMeters", "INPUT1_METER", 2);
    EXPECT_EQ(meter.ControlName(), "VUMeters.INPUT1_METER");
    EXPECT_EQ(meter.LinkIndex(), -1);
    EXPECT_EQ(CZARN_DemoLinkedControl("Preset", "GAIN", 1).LinkIndex(), 0);
    const LONG alFirst[] = {10, 20};
    meter.ShowValues("INPUT1_METER", alFirst, 2);
    meter.ShowValues("INPUT1_METER", alFirst, 2);
    const LONG alSecond[] = {5, 20};
    meter.InitFromVariable("INPUT1_METER", -1, alSecond, 2);
    meter.ShowValues("INPUT1_METER", nullptr, 0);
    EXPECT_EQ(meter.Shows(), 3);
    EXPECT_EQ(meter.Inits(), 1);
    // Counted per call that alters the values, not per value: empty to {10, 20}, no change on the
    // repeat, {5, 20} through InitFromVariable, then empty again.
    EXPECT_EQ(meter.Changes(), 3);
    EXPECT_TRUE(meter.Values().empty());
}

}  // namespace
