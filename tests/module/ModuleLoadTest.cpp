// The module's start and end without any call by the host: loading it opens the error log,
// unloading it (its last handle) closes it, and a later load opens it again. A log that is no
// regular file is refused without holding up the load.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "control/DataManagerIds.h"
#include "outside/ZARN_ErrorHandling.h"
#include "platform/com/Unknown.h"
#include "tests/module/LoadedModule.h"
#include "tests/support/ScratchFolder.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

class ModuleLoad : public zarn_test::LoadedModule {};

TEST_F(ModuleLoad, LoadingOpensTheErrorLogAndUnloadingClosesIt) {
    EXPECT_EQ(zarn::ErrorLogPath(), logPath.string());
    EXPECT_TRUE(std::filesystem::exists(logPath));
    EXPECT_TRUE(_AfxZARNErrorHandlingAddErrorMsg(0, "written while the module is loaded"));

    Unload();
    EXPECT_EQ(zarn::ErrorLogPath(), "");
    EXPECT_FALSE(_AfxZARNErrorHandlingAddErrorMsg(0, "written after the module went"));
    const std::string strLog = ReadFile(logPath);
    EXPECT_NE(strLog.find("written while the module is loaded"), std::string::npos);
    EXPECT_EQ(strLog.find("written after the module went"), std::string::npos);
}

TEST_F(ModuleLoad, ALoadAfterAnUnloadStartsTheModuleAgain) {
    Unload();
    ASSERT_EQ(zarn::ErrorLogPath(), "");

    void* pAgain = dlopen(kModulePath, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(pAgain, nullptr) << dlerror();
    EXPECT_EQ(zarn::ErrorLogPath(), logPath.string());
    EXPECT_EQ(dlclose(pAgain), 0);
    EXPECT_EQ(zarn::ErrorLogPath(), "");
}

// A second load of a loaded module only counts a reference: the module starts once and ends
// with its last reference.
TEST_F(ModuleLoad, TheModuleEndsWithItsLastHandle) {
    void* pSecond = dlopen(kModulePath, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(pSecond, nullptr) << dlerror();
    EXPECT_EQ(static_cast<HMODULE>(pSecond), Module());

    Unload();
    EXPECT_EQ(zarn::ErrorLogPath(), logPath.string());
    EXPECT_EQ(dlclose(pSecond), 0);
    EXPECT_EQ(zarn::ErrorLogPath(), "");
}

// ZARN_ERROR_LOG names a FIFO nobody reads, or a folder: the module's start, which runs inside
// dlopen with the loader's lock held, refuses it at once in one line (a load that waited would
// end the child within the bound), and the module loads and makes its control without a log.
TEST(ModuleLoadWithoutLog, ALogThatIsNoRegularFileIsRefusedAndTheControlIsMadeAllTheSame) {
    using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
    const zarn_test::ScratchFolder folder{"zarn-module"};
    ASSERT_FALSE(folder.Path().empty());
    const std::filesystem::path fifo = folder.Path() / "ZARN_ErrorHandling.log";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* pszName;
        std::filesystem::path path;
        const char* pszWhy;
    };
    const Case cases[] = {
        {"a FIFO", fifo, "is a FIFO, not a regular file"},
        {"a folder", folder.Path(), "is a directory, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EXIT(
            {
                alarm(60);
                setenv("ZARN_ERROR_LOG", c.path.c_str(), 1);
                void* pModule = dlopen(ZARN_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
                if (pModule == nullptr) _exit(10);
                if (!zarn::ErrorLogPath().empty()) _exit(11);
                const auto pfnGetClassObject =
                    reinterpret_cast<GetClassObjectFn>(dlsym(pModule, "DllGetClassObject"));
                IClassFactory* pFactory = nullptr;
                if (pfnGetClassObject == nullptr ||
                    pfnGetClassObject(CLSID_ZARN_DataManager, IID_IClassFactory,
                                      reinterpret_cast<void**>(&pFactory)) != S_OK)
                    _exit(12);
                IUnknown* pControl = nullptr;
                if (pFactory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&pControl)) !=
                    S_OK)
                    _exit(13);
                pControl->Release();
                pFactory->Release();
                if (dlclose(pModule) != 0) _exit(14);
                _exit(0);
            },
            ::testing::ExitedWithCode(0),
            "^zarn error log: " + c.path.string() + " " + c.pszWhy + "; no error log is written\n$");
    }
}

}  // namespace
