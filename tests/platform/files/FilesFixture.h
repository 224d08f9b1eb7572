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
#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/ScratchFolder.h"

namespace files_test {

namespace fs = std::filesystem;

using zarn_test::ReadBytes;
using zarn_test::RunInChild;
using zarn_test::WriteBytes;

// A path of the host file system in the Windows form a host would pass: "\" between folders.
inline std::string WindowsForm(const fs::path& path) {
    std::string text = path.string();
    for (char& ch : text)
        if (ch == '/') ch = '\\';
    return text;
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
