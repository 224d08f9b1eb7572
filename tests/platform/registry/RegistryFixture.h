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
#include "platform/com/RegistryStore.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/ScratchFolder.h"

namespace registry_test {

namespace fs = std::filesystem;

using zarn_test::ScopedSetting;

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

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

// How a child process ended and what it wrote.
struct ChildRun {
    int nExit = -1;   // its exit code; -1 when it did not end normally
    int nSignal = 0;  // the signal that ended it, if one did
    std::string strOutput;
};

// Runs body in a child process, for what would change the whole test process (its limits, its
// user, an exec): body writes to the descriptor it is given, and its result is the exit code. The
// parent reads everything written, then waits for the child.
inline ChildRun RunInChild(const std::function<int(int nOutput)>& body) {
    ChildRun run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    std::fflush(nullptr);  // or the child could write the parent's pending output again
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        _exit(body(fds[1]));
    }
    close(fds[1]);
    char buffer[4096];
    for (ssize_t n = 0; child > 0 && (n = read(fds[0], buffer, sizeof(buffer))) != 0;) {
        if (n > 0)
            run.strOutput.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return run;
    if (WIFEXITED(status)) run.nExit = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.nSignal = WTERMSIG(status);
    return run;
}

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
