// A fresh registry per test: ZARN_REGISTRY names a file in a new temporary folder, and the busy
// timeout is 0, so a lock held elsewhere fails a call at once instead of after a wait. A second,
// raw connection to the same file stands for another process: it locks the database, or adds a
// trigger that makes a chosen write fail.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/com/RegistryPath.h"
#include "platform/com/detail/RegistryStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/ScratchFolder.h"

namespace registry_test {

namespace fs = std::filesystem;

using zarn_test::ScopedSetting;

using zarn_test::ChildRun;
using zarn_test::ReadBytes;
using zarn_test::RunInChild;
using zarn_test::WriteBytes;

// A connection of its own to a database file, as another process would hold one.
class RawConnection {
public:
    explicit RawConnection(const fs::path& path) {
        sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    ~RawConnection() { sqlite3_close_v2(m_db); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // The result code of running the statements.
    int Execute(const char* pszSql) { return sqlite3_exec(m_db, pszSql, nullptr, nullptr, nullptr); }
    // The first column of the first row, or nothing.
    std::optional<std::string> QueryText(const char* pszSql) {
        sqlite3_stmt* pStmt = nullptr;
        std::optional<std::string> result;
        if (sqlite3_prepare_v2(m_db, pszSql, -1, &pStmt, nullptr) == SQLITE_OK &&
            sqlite3_step(pStmt) == SQLITE_ROW) {
            if (const unsigned char* pText = sqlite3_column_text(pStmt, 0))
                result = reinterpret_cast<const char*>(pText);
        }
        sqlite3_finalize(pStmt);
        return result;
    }

private:
    sqlite3* m_db = nullptr;
};

class RegistryTest : public ::testing::Test {
private:
    zarn_test::ScratchFolder m_scratch{"zarn-registry"};  // first: removed after the rest is put back

protected:
    RegistryTest() {
        registryFile = folder / "registry.db";
        m_registrySetting.Set(registryFile.c_str());
        zplat::SetRegistryBusyTimeout(0);
    }
    ~RegistryTest() override { zplat::SetRegistryBusyTimeout(2000); }
    void SetUp() override { ASSERT_FALSE(folder.empty()) << "no temporary folder"; }

    // Writes through a store of its own, as an earlier registration would have.
    void Write(std::string_view key, std::string_view name, std::string_view text) {
        zplat::RegistryStore store;
        ASSERT_EQ(S_OK, store.Open());
        ASSERT_EQ(S_OK, store.SetValue(key, name, text));
    }
    // Reads through a store of its own: what another process would find.
    std::optional<std::string> Read(std::string_view key, std::string_view name) {
        zplat::RegistryStore store;
        std::optional<std::string> text;
        EXPECT_EQ(S_OK, store.Open());
        EXPECT_EQ(S_OK, store.GetValue(key, name, text));
        return text;
    }
    bool Exists(std::string_view key) {
        zplat::RegistryStore store;
        bool exists = false;
        EXPECT_EQ(S_OK, store.Open());
        EXPECT_EQ(S_OK, store.KeyExists(key, exists));
        return exists;
    }

    fs::path folder = m_scratch.Path();
    fs::path registryFile;

private:
    ScopedSetting m_registrySetting{zplat::kRegistrySetting, nullptr};
};

}  // namespace registry_test
