// The host tools and display controls of zarn/zarn_tools.h as the control calls them: through
// the CZARN_OleWndEx and IZARN_LinkedControl the C API makes, each call checked against its
// form before a C callback sees it, and each C answer turned into the call form's result.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outside/CBstr.h"
#include "outside/CZARN_Data.h"
#include "outside/CZARN_OleWndEx.h"
#include "outside/ZARN_LinkedControl.h"
#include "platform/core/AllocationFaults.h"
#include "platform/loop/CWnd.h"
#include "zarn/zarn_tools.h"

namespace {

// What the callbacks saw, and what they answer: the context of every tool of a test.
struct Host {
    // One entry for each callback run, in call order. Comparing the whole vector with a single
    // expected entry therefore also proves that no other callback ran and that this one ran once.
    std::vector<std::string> calls;
    // "GetTool"
    ZarnTool* pAnsweredTool = nullptr;
    // While this is null, AnswerGetTool leaves the caller's window slot as it found it.
    HWND hwndAnswered = nullptr;
    // "GetInformation"
    const char* pszInformation = nullptr;
    // "GetData"
    std::vector<BYTE> fill;
    // Returned as it stands, unrelated to the size of fill, so a test can answer a negative count
    // or more bytes than were asked for.
    int nAnsweredCount = 0;
    int nAnsweredError = 0;
    std::vector<BYTE> bufferOnEntry;
    // Starts at -1, so a later 0 shows that the callback ran and found 0 in the error it was
    // handed.
    int nErrorOnEntry = -1;
    bool bBufferNull = false;
    // "SetData"
    int nLocation = -1;
    int nAddress = -1;
    int nCount = -1;
    // Kept only to compare addresses or test for null. The values to check are copied into written
    // during the call, since the caller's buffer may be gone afterwards.
    const unsigned char* pbBytes = nullptr;
    std::vector<BYTE> written;
    // display controls
    std::vector<LONG> shown;
    // Starts at a value no test here passes as an index, so the -1 of the BANDS variable can't be
    // mistaken for an untouched field.
    SHORT sIndex = 99;
};

// The cast holds because every tool and display control in these tests is created with the address
// of a Host as its context. That Host must outlive the tool or control.
Host& TheHost(void* pContext) {
    return *static_cast<Host*>(pContext);
}

ZarnTool* AnswerGetTool(void* pContext, const char* pszName, HWND__** phwndWindow) {
    Host& host = TheHost(pContext);
    host.calls.push_back(std::string("GetTool ") + pszName);
    if (host.hwndAnswered != nullptr) *phwndWindow = host.hwndAnswered;
    return host.pAnsweredTool;
}

const char* AnswerGetInformation(void* pContext, const char* pszKey) {
    Host& host = TheHost(pContext);
    host.calls.push_back(std::string("GetInformation ") + pszKey);
    return host.pszInformation;
}

int AnswerGetData(void* pContext, int nLocation, int nAddress, int nSize, unsigned char* pbBuffer,
                  int* pnError) {
    Host& host = TheHost(pContext);
    host.calls.push_back("GetData " + std::to_string(nLocation) + " " + std::to_string(nAddress) + " " +
                         std::to_string(nSize));
    // Recorded before the early return, so that a test can tell a null buffer from an ordinary
    // call. For size 0 the tests still expect a buffer that isn't null.
    host.bBufferNull = pbBuffer == nullptr;
    if (pbBuffer == nullptr) return -1;
    // The buffer is copied before the fill below overwrites it, which lets the test check that it
    // arrived zeroed.
    host.bufferOnEntry.assign(pbBuffer, pbBuffer + nSize);
    host.nErrorOnEntry = *pnError;
    // Bounded by both sizes: with nSize 0 nothing is written, and with an empty fill the buffer
    // keeps its zeros while the counted bytes are still reported.
    for (std::size_t i = 0; i < host.fill.size() && i < static_cast<std::size_t>(nSize); ++i)
        pbBuffer[i] = host.fill[i];
    *pnError = host.nAnsweredError;
    return host.nAnsweredCount;
}

void AnswerSetData(void* pContext, int nLocation, int nAddress, int nCount, const unsigned char* pbBytes) {
    Host& host = TheHost(pContext);
    host.calls.push_back("SetData");
    host.nLocation = nLocation;
    host.nAddress = nAddress;
    host.nCount = nCount;
    host.pbBytes = pbBytes;
    // A null pointer leaves written as it was, so the test for absent bytes looks at pbBytes and
    // nCount instead.
    if (pbBytes != nullptr) host.written.assign(pbBytes, pbBytes + nCount);
}

void AnswerAppendDescription(void* pContext, const char* pszDescription) {
    TheHost(pContext).calls.push_back(std::string("AppendDescription ") + pszDescription);
}

void ShowValues(void* pContext, const char* pszVarName, const int32_t* plValues, int nCount) {
    Host& host = TheHost(pContext);
    host.calls.push_back(std::string("ShowValues ") + pszVarName);
    // Copies element by element, converting each int32_t to LONG, so the test can compare the
    // values after the variable's own cells have changed or gone.
    host.shown.assign(plValues, plValues + nCount);
}

void InitFromVariable(void* pContext, const char* pszVarName, int16_t sIndex, const int32_t* plValues,
                      int nCount) {
    Host& host = TheHost(pContext);
    host.calls.push_back(std::string("InitFromVariable ") + pszVarName);
    host.sIndex = sIndex;
    host.shown.assign(plValues, plValues + nCount);
}

// Lets unique_ptr release the tool through the C API instead of delete. Each test declares its
// Host before the ToolPtr, so the tool is destroyed first and its context pointer stays valid
// throughout.
struct ToolDeleter {
    void operator()(ZarnTool* pTool) const { ZarnToolDestroy(pTool); }
};
using ToolPtr = std::unique_ptr<ZarnTool, ToolDeleter>;

// A tool with the five methods of the control under their own names.
ToolPtr MakeTool(Host& host) {
    // The tool gets the address of the caller's Host, not a copy, so that a test can still change
    // the answers after this returns.
    ToolPtr pTool(ZarnToolCreate(&host));
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // returning void.
    EXPECT_NE(pTool, nullptr);
    EXPECT_EQ(ZarnToolAddGetTool(pTool.get(), "GetTool", AnswerGetTool), 1);
    EXPECT_EQ(ZarnToolAddGetInformation(pTool.get(), "GetInformation", AnswerGetInformation), 1);
    EXPECT_EQ(ZarnToolAddGetData(pTool.get(), "GetData", AnswerGetData), 1);
    EXPECT_EQ(ZarnToolAddSetData(pTool.get(), "SetData", AnswerSetData), 1);
    EXPECT_EQ(ZarnToolAddAppendDescription(pTool.get(), "AppendDescription", AnswerAppendDescription), 1);
    return pTool;
}

// The tool as the control holds it: the address handed to SetCommonTools.
CZARN_OleWndEx& AsControlSeesIt(const ToolPtr& pTool) {
    // The ToolPtr keeps ownership: the reference is good only while pTool lives, and pTool must
    // not be null, since a null tool has address 0.
    return *reinterpret_cast<CZARN_OleWndEx*>(ZarnToolAddress(pTool.get()));
}

TEST(ZARN_ToolsForCTest, GetDataGivesTheBytesTheCallbackCounted) {
    struct Case {
        const char* pszName;
        int nSize;
        int nAnsweredCount;
        int nAnsweredError;
        bool bBlock;
        int nLength;
    };
    // A count of 0 gives an empty block, while -1 gives none. A count of 40 for 6 bytes is cut to
    // 6. The error travels separately: the same not-responding code comes back both with a block
    // of 6 and without a block.
    const Case cases[] = {
        {"every byte", 6, 6, 0, true, 6},
        {"a short block", 6, 2, 0, true, 2},
        {"more than asked: only what the buffer holds", 6, 40, 0, true, 6},
        {"nothing read", 6, 0, 0, true, 0},
        {"no block", 6, -1, 0, false, 0},
        {"size 0", 0, 0, 0, true, 0},
        {"the processor does not answer", 6, 6, ZARN_GETDATA_NOT_RESPONDING, true, 6},
        {"not answering, no block", 6, -1, ZARN_GETDATA_NOT_RESPONDING, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Host host;
        host.fill = {9, 8, 7, 6, 5, 4};
        host.nAnsweredCount = c.nAnsweredCount;
        host.nAnsweredError = c.nAnsweredError;
        ToolPtr pTool = MakeTool(host);

        // A marker that isn't null: the cases without a block pass only if the call itself stores
        // null here.
        CBstr* pBlock = reinterpret_cast<CBstr*>(0x5678);
        int nError = 9999;  // what the control's error holds before the call
        EXPECT_EQ(AsControlSeesIt(pTool).InvokeHelperEx("GetData", &pBlock, 3, 0x1234, c.nSize, &nError), 1);
        // The block belongs to the caller once the call returns, so it is taken over at once and
        // freed even when an assertion below ends the test.
        std::unique_ptr<CBstr> block(pBlock);
        // The address is logged in decimal: 0x1234 is 4660.
        EXPECT_EQ(host.calls, std::vector<std::string>{"GetData 3 4660 " + std::to_string(c.nSize)});
        EXPECT_FALSE(host.bBufferNull);
        EXPECT_EQ(host.bufferOnEntry, std::vector<BYTE>(static_cast<std::size_t>(c.nSize), 0));
        EXPECT_EQ(host.nErrorOnEntry, 0);
        EXPECT_EQ(nError, c.nAnsweredError);
        ASSERT_EQ(block != nullptr, c.bBlock);
        if (!block) continue;
        ASSERT_EQ(block->GetLength(), c.nLength);
        for (int i = 0; i < c.nLength; ++i)
            EXPECT_EQ(block->GetAt(i), host.fill[static_cast<std::size_t>(i)]);
    }
}

TEST(ZARN_ToolsForCTest, GetDataWithoutTheCallersErrorStillGivesTheCallbackOne) {
    Host host;
    host.nAnsweredCount = 1;
    host.nAnsweredError = ZARN_GETDATA_NOT_RESPONDING;
    ToolPtr pTool = MakeTool(host);
    CBstr* pBlock = nullptr;
    // The last argument is the caller's error pointer. The callback writes its code through a
    // pointer all the same, so the API has to supply an integer of its own, which must also start
    // at 0.
    EXPECT_EQ(AsControlSeesIt(pTool).InvokeHelperEx("GetData", &pBlock, 0, 0, 1, nullptr), 1);
    delete pBlock;
    EXPECT_EQ(host.nErrorOnEntry, 0);
}

TEST(ZARN_ToolsForCTest, GetDataWithoutMemoryForTheBlockGivesNoBlockAndTheCallbacksError) {
    Host host;
    host.nAnsweredCount = 4;
    host.nAnsweredError = ZARN_GETDATA_NOT_RESPONDING;
    ToolPtr pTool = MakeTool(host);
    CBstr* pBlock = reinterpret_cast<CBstr*>(0x5678);
    int nError = 9999;
    // The block is a CObject, made after the callback.
    zplat::FailAllocation(zplat::AllocSite::Object);
    // The result is 1 even though no block can be made: it tells that the method took the call,
    // not that data came back.
    EXPECT_EQ(AsControlSeesIt(pTool).InvokeHelperEx("GetData", &pBlock, 0, 0, 4, &nError), 1);
    // Without this check the test could pass with the fault never reached, for instance if the
    // block were no longer allocated as an object.
    EXPECT_TRUE(zplat::AllocationFaultFired(zplat::AllocSite::Object));
    zplat::ResetAllocationFaults();
    EXPECT_EQ(pBlock, nullptr);
    EXPECT_EQ(nError, ZARN_GETDATA_NOT_RESPONDING);
    // The callback has already run when the allocation fails, and it isn't run a second time.
    EXPECT_EQ(host.calls.size(), 1u);
}

TEST(ZARN_ToolsForCTest, GetToolAnswersTheToolOrTheWindow) {
    CWnd mainFrame;
    ASSERT_TRUE(mainFrame.CreateTargetWindow(nullptr, "main frame"));
    Host other;
    ToolPtr pOther = MakeTool(other);
    struct Case {
        const char* pszName;
        ZarnTool* pAnsweredTool;
        HWND hwndAnswered;
        void* pExpected;
    };
    // The expected address is a CZARN_OleWndEx for a tool and a CWnd for a window. A handle that
    // belongs to no window of the process gives null even though a tool was answered too: there is
    // no falling back to the tool.
    const Case cases[] = {
        {"a tool", pOther.get(), nullptr, &AsControlSeesIt(pOther)},
        {"none", nullptr, nullptr, nullptr},
        {"a window", nullptr, mainFrame.GetSafeHwnd(), &mainFrame},
        {"a window beats a tool", pOther.get(), mainFrame.GetSafeHwnd(), &mainFrame},
        {"no window of the process", pOther.get(), reinterpret_cast<HWND>(0x7777), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Host host;
        host.pAnsweredTool = c.pAnsweredTool;
        host.hwndAnswered = c.hwndAnswered;
        ToolPtr pTool = MakeTool(host);
        // Starts as a marker, so the cases expecting null show that the holder was written and not
        // just left alone.
        void* pAnswer = reinterpret_cast<void*>(0x1234);
        EXPECT_EQ(AsControlSeesIt(pTool).InvokeHelperEx("GetTool", &pAnswer, "MAINFRAMEWND"), 1);
        EXPECT_EQ(pAnswer, c.pExpected);
        EXPECT_EQ(host.calls, std::vector<std::string>{"GetTool MAINFRAMEWND"});
    }
}

TEST(ZARN_ToolsForCTest, GetInformationCopiesTheTextOrLeavesItNotSet) {
    struct Case {
        const char* pszName;
        const char* pszAnswer;
        const char* pszExpected;
    };
    const Case cases[] = {
        {"a text", "true", "true"},
        {"not set", nullptr, ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Host host;
        // The host's text lives in this string so that it can be overwritten after the call.
        // Assigning the same number of characters turns "true" into "xxxx", which a CString still
        // pointing at the host's text would show.
        std::string answer = c.pszAnswer != nullptr ? c.pszAnswer : "";
        host.pszInformation = c.pszAnswer != nullptr ? answer.c_str() : nullptr;
        ToolPtr pTool = MakeTool(host);
        CString strAnswer;
        EXPECT_EQ(AsControlSeesIt(pTool).InvokeHelperEx("GetInformation", &strAnswer, "NoMsgBox"), 1);
        // A copy: the host's text may change as soon as the callback has returned.
        answer.assign(answer.size(), 'x');
        EXPECT_EQ(strAnswer, CString(c.pszExpected));
        EXPECT_EQ(host.calls, std::vector<std::string>{"GetInformation NoMsgBox"});
    }
}

TEST(ZARN_ToolsForCTest, SetDataAndAppendDescriptionPassTheirArguments) {
    Host host;
    ToolPtr pTool = MakeTool(host);
    ZARN_ScratchResult scratch;
    const BYTE abBytes[] = {200, 0, 17};
    EXPECT_EQ(AsControlSeesIt(pTool).InvokeHelperEx("SetData", &scratch, 2, 65535, 3, abBytes), 1);
    EXPECT_EQ(host.nLocation, 2);
    EXPECT_EQ(host.nAddress, 65535);
    EXPECT_EQ(host.nCount, 3);
    // The very same address: the bytes reach the callback without an intermediate copy.
    EXPECT_EQ(host.pbBytes, abBytes);

    // No bytes: the callback is told there are none, whatever the count said.
    EXPECT_EQ(AsControlSeesIt(pTool).InvokeHelperEx("SetData", &scratch, 2, 0, 5, nullptr), 1);
    // The count passed was 5; with a null pointer it arrives as 0, so a callback looping over the
    // count reads nothing.
    EXPECT_EQ(host.nCount, 0);
    EXPECT_EQ(host.pbBytes, nullptr);

    EXPECT_EQ(AsControlSeesIt(pTool).InvokeHelperEx("AppendDescription", &scratch, "LEFT;1;1;0;0;0"), 1);
    EXPECT_EQ(host.calls.back(), "AppendDescription LEFT;1;1;0;0;0");
}

TEST(ZARN_ToolsForCTest, AVariableSendsItsBytesThroughTheCTool) {
    Host host;
    ToolPtr pTool = MakeTool(host);
    CZARN_Data variable(&AsControlSeesIt(pTool), "GAIN", 0);
    variable.m_sLocation = 2;
    variable.m_dwAddress = 7;
    variable.m_sValueCount = 2;
    variable.SetSingleValue(300, 0);
    variable.SetSingleValue(5, 1);
    // With true the values go out through the tool, here as one SetData call for both values. The
    // display control test passes false and sees only ShowValues.
    variable.UpdateLinkControl("All", true);
    EXPECT_EQ(host.calls, std::vector<std::string>{"SetData"});
    EXPECT_EQ(host.nLocation, 2);
    EXPECT_EQ(host.nAddress, 7);
    // Each value is sent as its low byte: 300 & 0xFF is 44, so the bytes are 44 and 5.
    EXPECT_EQ(host.written, (std::vector<BYTE>{300 & 0xFF, 5}));
}

TEST(ZARN_ToolsForCTest, CallsThatDoNotFitReachNoCallback) {
    // Shared by the cases that capture it and never reset, so it must still be -5 after each one:
    // a refused call doesn't touch the caller's error.
    int nError = -5;
    struct Case {
        const char* pszName;
        // A std::function, because some of the lambdas capture nError and so can't convert to a
        // plain function pointer.
        std::function<int(CZARN_OleWndEx&, void*)> call;
    };
    // The cases fail on the name, on the number or type of the arguments, on a missing holder, or
    // on a range: 256 is one more than a byte holds, 65536 one more than 16 bits hold.
    const Case cases[] = {
        {"unknown method",
         [](CZARN_OleWndEx& t, void* p) { return t.InvokeHelperEx("GetWhatever", p, "X"); }},
        {"name in another case",
         [](CZARN_OleWndEx& t, void* p) { return t.InvokeHelperEx("getdata", p, 0, 0, 1, nullptr); }},
        {"GetTool without a name", [](CZARN_OleWndEx& t, void* p) { return t.InvokeHelperEx("GetTool", p); }},
        {"GetTool without a holder",
         [](CZARN_OleWndEx& t, void*) { return t.InvokeHelperEx("GetTool", nullptr, "X"); }},
        {"GetInformation with a number",
         [](CZARN_OleWndEx& t, void* p) { return t.InvokeHelperEx("GetInformation", p, 3); }},
        {"GetData at location 256",
         [&](CZARN_OleWndEx& t, void* p) { return t.InvokeHelperEx("GetData", p, 256, 0, 1, &nError); }},
        {"GetData of 65536 bytes",
         [&](CZARN_OleWndEx& t, void* p) { return t.InvokeHelperEx("GetData", p, 0, 0, 65536, &nError); }},
        {"SetData with an int*",
         [&](CZARN_OleWndEx& t, void* p) { return t.InvokeHelperEx("SetData", p, 0, 0, 1, &nError); }},
        {"AppendDescription with two texts",
         [](CZARN_OleWndEx& t, void* p) { return t.InvokeHelperEx("AppendDescription", p, "a", "b"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Host host;
        ToolPtr pTool = MakeTool(host);
        void* aHolder[8] = {reinterpret_cast<void*>(0x1234)};
        EXPECT_EQ(c.call(AsControlSeesIt(pTool), aHolder), 0);
        EXPECT_TRUE(host.calls.empty());
        // Unlike a call that is answered with nothing, a refused call leaves the holder alone, so
        // the marker survives.
        EXPECT_EQ(aHolder[0], reinterpret_cast<void*>(0x1234));
        EXPECT_EQ(nError, -5);
    }
}

TEST(ZARN_ToolsForCTest, EnteringMethods) {
    Host host;
    ToolPtr pTool(ZarnToolCreate(&host));
    // Fatal, because the next line turns the tool's address into a reference.
    ASSERT_NE(pTool, nullptr);
    CZARN_OleWndEx& tool = AsControlSeesIt(pTool);
    CString strAnswer;

    // A null tool or name enters nothing; a null tool has address 0.
    EXPECT_EQ(ZarnToolAddGetInformation(nullptr, "GetInformation", AnswerGetInformation), 0);
    EXPECT_EQ(ZarnToolAddGetInformation(pTool.get(), nullptr, AnswerGetInformation), 0);
    EXPECT_EQ(ZarnToolAddress(nullptr), 0);
    EXPECT_FALSE(tool.HasMethod("GetInformation"));

    // A null callback enters a method that refuses every call.
    EXPECT_EQ(ZarnToolAddGetInformation(pTool.get(), "GetInformation", nullptr), 1);
    EXPECT_TRUE(tool.HasMethod("GetInformation"));
    EXPECT_EQ(tool.InvokeHelperEx("GetInformation", &strAnswer, "DEBUG"), 0);

    // Entering again replaces the method; any name takes any form.
    host.pszInformation = "DEBUG";
    EXPECT_EQ(ZarnToolAddGetInformation(pTool.get(), "GetInformation", AnswerGetInformation), 1);
    EXPECT_EQ(tool.InvokeHelperEx("GetInformation", &strAnswer, "DEBUG"), 1);
    EXPECT_EQ(strAnswer, CString("DEBUG"));
    EXPECT_EQ(ZarnToolAddGetInformation(pTool.get(), "Ask", AnswerGetInformation), 1);
    EXPECT_EQ(tool.InvokeHelperEx("Ask", &strAnswer, "key"), 1);
    // Two entries only: the call made while the callback was null left no trace. The second entry
    // comes from the method "Ask", but the callback gets only the key and logs its own fixed name.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"GetInformation DEBUG", "GetInformation key"}));

    // Without memory for the tool: null.
    zplat::FailAllocation(zplat::AllocSite::Object);
    EXPECT_EQ(ZarnToolCreate(&host), nullptr);
    zplat::ResetAllocationFaults();
    ZarnToolDestroy(nullptr);
}

TEST(ZARN_ToolsForCTest, ADisplayControlTakesTheVariablesCalls) {
    Host host;
    ZarnLinkedControl* pControl = ZarnLinkedControlCreate(&host, ShowValues, InitFromVariable);
    ASSERT_NE(pControl, nullptr);
    // A control with neither callback. It is linked beside the other one to show that the
    // variable's calls pass over it without effect.
    ZarnLinkedControl* pDeaf = ZarnLinkedControlCreate(&host, nullptr, nullptr);
    ASSERT_NE(pDeaf, nullptr);
    EXPECT_EQ(ZarnLinkedControlAddress(nullptr), 0);

    CZARN_Data variable(nullptr, "BANDS", -1);
    // Setting values 0 and 2 makes the variable hold three, with the skipped one at 0, hence the
    // expected 4, 0, -6.
    variable.SetSingleValue(4, 0);
    variable.SetSingleValue(-6, 2);
    ASSERT_TRUE(
        variable.AddLinkControl("meter", reinterpret_cast<void*>(ZarnLinkedControlAddress(pControl))));
    ASSERT_TRUE(variable.AddLinkControl("deaf", reinterpret_cast<void*>(ZarnLinkedControlAddress(pDeaf))));
    variable.UpdateLinkControl("All", false);
    EXPECT_EQ(host.calls, std::vector<std::string>{"ShowValues BANDS"});
    EXPECT_EQ(host.shown, (std::vector<LONG>{4, 0, -6}));
    variable.InitLinkControl("meter");
    variable.InitLinkControl("deaf");
    EXPECT_EQ(host.calls.back(), "InitFromVariable BANDS");
    // Two calls in all, one ShowValues and one InitFromVariable, both from "meter"; "deaf" was
    // initialized last and added none.
    EXPECT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.sIndex, -1);
    EXPECT_EQ(host.shown, (std::vector<LONG>{4, 0, -6}));

    // Both links are taken out before the controls are destroyed, since the variable lives until
    // the end of the test and would otherwise still hold their addresses.
    variable.RemoveLinkControl("meter");
    variable.RemoveLinkControl("deaf");
    ZarnLinkedControlDestroy(pControl);
    ZarnLinkedControlDestroy(pDeaf);
    ZarnLinkedControlDestroy(nullptr);
}

}  // namespace
