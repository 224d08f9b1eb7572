// The module's start and end without any call by the host: loading it opens the error log,
// unloading it (its last handle) closes it, and a later load opens it again.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "outside/ZARN_ErrorHandling.h"
#include "tests/module/LoadedModule.h"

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

}  // namespace
