// The error log in the steady state: a trace entry allocates nothing, whether a file is open or
// not. This program counts every allocation its threads make, each thread its own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "outside/ZARN_ErrorHandling.h"

namespace {

thread_local std::size_t t_nAllocations = 0;

}  // namespace

void* operator new(std::size_t nSize) {
    ++t_nAllocations;
    if (void* p = std::malloc(nSize != 0 ? nSize : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t nSize) {
    return ::operator new(nSize);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

namespace fs = std::filesystem;

TEST(ZARN_ErrorLogAllocationTest, ATraceEntryAllocatesNothing) {
    std::string strTemplate = (fs::temp_directory_path() / "zarn-log-XXXXXX").string();
    const fs::path folder = mkdtemp(strTemplate.data());
    const fs::path path = folder / "ZARN_ErrorHandling.log";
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
        const std::size_t nBefore = t_nAllocations;
        // Enough to go round the log's buffer and rotate the file: the thread that logs may
        // write the file itself.
        for (int i = 0; i < 20000; ++i) {
            _AfxZARNErrorHandlingAddErrorMsg(0, "CZARN_DataManagerCtrl::SetSingleValue");
            _AfxZARNErrorHandlingAddErrorMsg(0, "\tINFORMATION! DataManager On Timer");
        }
        EXPECT_EQ(t_nAllocations - nBefore, 0u);
        _AfxZARNErrorHandlingUnInitialise();
    }
    std::error_code error;
    fs::remove_all(folder, error);
}

}  // namespace
