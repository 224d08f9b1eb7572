// The module as a host loads it: by its path (ZARN_MODULE_PATH), with the error log sent to a file
// of a fresh folder (ZARN_ERROR_LOG), and unloaded at the end of the test.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/WinTypes.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/ScratchFolder.h"

namespace zarn_test {

using ScopedEnv = zarn_test::ScopedSetting;

class LoadedModule : public ::testing::Test {
protected:
    static constexpr const char* kModulePath = ZARN_MODULE_PATH;

    void SetUp() override {
        ASSERT_FALSE(folder.Path().empty());
        m_pHandle = dlopen(kModulePath, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_pHandle, nullptr) << dlerror();
    }
    void TearDown() override { Unload(); }

    HMODULE Module() const { return static_cast<HMODULE>(m_pHandle); }
    void Unload() {
        if (m_pHandle != nullptr) {
            EXPECT_EQ(dlclose(m_pHandle), 0) << dlerror();
        }
        m_pHandle = nullptr;
    }

    ScratchFolder folder{"zarn-module"};
    std::filesystem::path logPath = folder.Path() / "ZARN_ErrorHandling.log";
    ScopedEnv logSetting{"ZARN_ERROR_LOG", logPath.string()};

private:
    void* m_pHandle = nullptr;
};

}  // namespace zarn_test
