// The host tools of zarn/zarn_tools.h with memory running out at every allocation in turn: making
// a tool, entering its methods, and the two calls that allocate ("GetData": its buffer and its
// block; "GetInformation": its copy), the nth allocation failing for n = 1, 2, ... until a run
// completes without a failure. Nothing throws out of the API, and each step has one of its two
// documented outcomes. This program fails allocations through its own operator new
// (tests/support/HeapOperatorNew.cpp).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "outside/CBstr.h"
#include "outside/CZARN_OleWndEx.h"
#include "platform/core/AllocationFaults.h"
#include "platform/core/CString.h"
#include "zarn/zarn_tools.h"

namespace {

struct Host {
    int nReads = 0;
    int nInformation = 0;
};

int AnswerGetData(void* pContext, int, int nAddress, int nSize, unsigned char* pbBuffer, int* pnError) {
    ++static_cast<Host*>(pContext)->nReads;
    for (int i = 0; i < nSize; ++i) pbBuffer[i] = static_cast<unsigned char>(nAddress + i);
    *pnError = 0;
    return nSize;
}

const char* AnswerGetInformation(void* pContext, const char*) {
    ++static_cast<Host*>(pContext)->nInformation;
    return "a text longer than any text kept inside its string object";
}

// No run here takes anywhere near this many allocations.
constexpr int kRunLimit = 1000;

TEST(ZARN_ToolsForCAllocationTest, EveryFailingAllocationHasItsDocumentedOutcome) {
    const CString strGetData("GetData");
    const CString strGetInformation("GetInformation");
    int n = 1;
    for (; n < kRunLimit; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        Host host;
        zplat::FailAllocation(zplat::AllocSite::Heap, n);
        ZarnTool* pTool = ZarnToolCreate(&host);
        int nGetData = 0;
        int nGetInformation = 0;
        CBstr* pBlock = nullptr;
        int nError = 9999;
        CString strAnswer;
        if (pTool != nullptr) {
            nGetData = ZarnToolAddGetData(pTool, "GetData", AnswerGetData);
            nGetInformation = ZarnToolAddGetInformation(pTool, "GetInformation", AnswerGetInformation);
            auto* pObject = reinterpret_cast<CZARN_OleWndEx*>(ZarnToolAddress(pTool));
            EXPECT_EQ(pObject->HasMethod("GetData"), nGetData == 1);
            EXPECT_EQ(pObject->HasMethod("GetInformation"), nGetInformation == 1);
            EXPECT_EQ(pObject->InvokeHelperEx(strGetData, &pBlock, 1, 40, 300, &nError), nGetData);
            EXPECT_EQ(pObject->InvokeHelperEx(strGetInformation, &strAnswer, "APPPATH"), nGetInformation);
        }
        const bool bFired = zplat::AllocationFaultFired(zplat::AllocSite::Heap);
        zplat::ResetAllocationFaults();
        const std::unique_ptr<CBstr> block(pBlock);

        if (nGetData == 1) {
            // Without the buffer the callback is not called: no block, error 0; without the
            // block, no block and the callback's error (0 here).
            EXPECT_EQ(nError, 0);
            if (host.nReads == 0) {
                EXPECT_EQ(block, nullptr);
            }
            if (block) {
                ASSERT_EQ(block->GetLength(), 300);
                EXPECT_EQ(block->GetAt(299), static_cast<unsigned char>(40 + 299));
            }
        }
        if (nGetInformation == 1) {
            EXPECT_EQ(host.nInformation, 1);
            EXPECT_TRUE(strAnswer.IsEmpty() ||
                        strAnswer == "a text longer than any text kept inside its string object");
        }
        ZarnToolDestroy(pTool);
        if (!bFired) {
            EXPECT_EQ(nGetData, 1);
            EXPECT_EQ(nGetInformation, 1);
            EXPECT_NE(block, nullptr);
            EXPECT_FALSE(strAnswer.IsEmpty());
            break;
        }
    }
    EXPECT_LT(n, kRunLimit) << "no run completed";
}

}  // namespace
