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

namespace zarn_test {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* pszName, const std::string& strValue) : m_strName(pszName) {
        if (const char* pszOld = getenv(pszName)) m_old = pszOld;
        setenv(pszName, strValue.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_strName.c_str(), m_old->c_str(), 1);
        } else {
            unsetenv(m_strName.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_strName;
    std::optional<std::string> m_old;
};

// A fresh folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "zarn-module-XXXXXX").string();
        if (mkdtemp(strTemplate.data()) != nullptr) m_path = strTemplate;
    }
    ~TemporaryFolder() {
        std::error_code error;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, error);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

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

    TemporaryFolder folder;
    std::filesystem::path logPath = folder.Path() / "ZARN_ErrorHandling.log";
    ScopedEnv logSetting{"ZARN_ERROR_LOG", logPath.string()};

private:
    void* m_pHandle = nullptr;
};

}  // namespace zarn_test
