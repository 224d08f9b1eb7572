// The error log in the steady state: a trace entry allocates nothing, whether a file is open or
// not. This program counts every allocation its threads make, each thread its own
// (tests/support/HeapOperatorNew.cpp).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "outside/ZARN_ErrorHandling.h"
#include "platform/core/AllocationFaults.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(ZARN_ErrorLogAllocationTest, ATraceEntryAllocatesNothing) {
    const zarn_test::ScratchFolder folder("zarn-log");
    ASSERT_FALSE(folder.Path().empty()) << "no temporary folder";
    const fs::path path = folder.Path() / "ZARN_ErrorHandling.log";
    struct Case {
        const char* pszName;
        bool bOpen;
    };
    const Case cases[] = {{"no log", false}, {"a log file", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        if (c.bOpen) {
            ASSERT_TRUE(_AfxZARNErrorHandlingInitialise(path.c_str()));
        }
        // The first entries may load the time zone.
        for (int i = 0; i < 10; ++i)
            _AfxZARNErrorHandlingAddErrorMsg(0, "CZARN_DataManagerCtrl::SetSingleValue");
        const long long nBefore = zplat::HeapAllocationCount();
        // Enough to go round the log's buffer and rotate the file: the thread that logs may
        // write the file itself.
        for (int i = 0; i < 20000; ++i) {
            _AfxZARNErrorHandlingAddErrorMsg(0, "CZARN_DataManagerCtrl::SetSingleValue");
            _AfxZARNErrorHandlingAddErrorMsg(0, "\tINFORMATION! DataManager On Timer");
        }
        EXPECT_EQ(zplat::HeapAllocationCount() - nBefore, 0);
        _AfxZARNErrorHandlingUnInitialise();
    }
}

}  // namespace
