// Temporary folders for the tests of the file layer and of what uses it: a fresh folder per
// test, which also stands for every drive letter.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/files/HostPath.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/ScratchFolder.h"

namespace files_test {

namespace fs = std::filesystem;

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

// A path of the host file system in the Windows form a host would pass: "\" between folders.
inline std::string WindowsForm(const fs::path& path) {
    std::string text = path.string();
    for (char& ch : text)
        if (ch == '/') ch = '\\';
    return text;
}

// Runs body in a child process, for what would change the whole test process (its limits, its
// user); the child's exit code is body's result, -1 when the child did not end normally.
inline int RunInChild(const std::function<int()>& body) {
    std::fflush(nullptr);  // or the child could write the parent's pending output again
    const pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

using zarn_test::ScopedSetting;

// A fresh temporary folder, which also stands for every drive letter. The process's current
// directory and the drive setting are put back when it goes, before the folder is removed.
class TempFolder {
    zarn_test::ScratchFolder m_scratch{"zarn-files"};  // first: removed after the rest is put back

public:
    TempFolder() : m_savedDirectory(fs::current_path()) { driveRoot.Set(root.c_str()); }
    ~TempFolder() {
        std::error_code error;
        fs::current_path(m_savedDirectory, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // A file below the temporary folder with the given bytes; its folders are made first.
    fs::path MakeFile(const fs::path& relative, std::string_view bytes = "") const {
        const fs::path path = root / relative;
        fs::create_directories(path.parent_path());
        WriteBytes(path, bytes);
        return path;
    }
    fs::path MakeFolder(const fs::path& relative) const {
        const fs::path path = root / relative;
        fs::create_directories(path);
        return path;
    }

    fs::path root = m_scratch.Path();
    ScopedSetting driveRoot{zplat::kDriveRootSetting, nullptr};

private:
    fs::path m_savedDirectory;
};

class FilesTest : public ::testing::Test {
protected:
    FilesTest() : root(m_folder.root), driveRoot(m_folder.driveRoot) {}
    void SetUp() override { ASSERT_FALSE(root.empty()) << "no temporary folder"; }

    fs::path MakeFile(const fs::path& relative, std::string_view bytes = "") {
        return m_folder.MakeFile(relative, bytes);
    }
    fs::path MakeFolder(const fs::path& relative) { return m_folder.MakeFolder(relative); }

private:
    TempFolder m_folder;  // first: the members below refer to it

protected:
    const fs::path& root;
    ScopedSetting& driveRoot;
};

}  // namespace files_test
