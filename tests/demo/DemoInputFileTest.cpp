// The files the host is given: regular files only, up to the cap, and a clear reason otherwise.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/ZARN_DemoInputFile.h"
#include "tests/demo/DemoHostFixture.h"

namespace zarn::demo {
namespace {

using ::testing::HasSubstr;

std::string Error(const std::string& strPath, std::size_t nMaxBytes = kZARN_DemoMaxInputBytes) {
    std::string strText = "untouched", strError;
    EXPECT_FALSE(ZARN_DemoReadInputFile(strPath, "description", strText, strError, nMaxBytes)) << strPath;
    EXPECT_EQ(strText, "untouched") << strPath;
    return strError;
}

// Each is refused before anything is read from it: /dev/zero would grow the host without end and
// a FIFO without a writer would keep it waiting.
TEST(DemoInputFile, OnlyRegularFilesAreRead) {
    const ScratchFolder folder;
    const std::string strFifo = (folder.Path() / "fifo").string();
    ASSERT_EQ(mkfifo(strFifo.c_str(), 0600), 0);
    const struct {
        std::string strPath;
        const char* pszReason;
    } cases[] = {
        {"/dev/zero", "the description /dev/zero is a character device, not a regular file"},
        {strFifo, "is a FIFO, not a regular file"},
        {folder.Path().string(), "is a directory, not a regular file"},
        {(folder.Path() / "none.csv").string(), "cannot open the description "},
    };
    for (const auto& c : cases) EXPECT_THAT(Error(c.strPath), HasSubstr(c.pszReason));
}

TEST(DemoInputFile, AFileIsReadWholeUpToTheCap) {
    const ScratchFolder folder;
    const std::filesystem::path file = folder.Path() / "sixteen.csv";
    std::ofstream(file, std::ios::binary) << std::string("0123456789abcde\0", 16);
    // A link is followed to the file it names.
    const std::filesystem::path link = folder.Path() / "link.csv";
    std::filesystem::create_symlink(file, link);
    for (const std::filesystem::path& path : {file, link}) {
        std::string strText, strError;
        ASSERT_TRUE(ZARN_DemoReadInputFile(path.string(), "description", strText, strError, 16)) << strError;
        EXPECT_EQ(strText, std::string("0123456789abcde\0", 16));
    }
    EXPECT_THAT(Error(file.string(), 15), HasSubstr("larger than 15 bytes"));

    std::ofstream(folder.Path() / "empty.csv");
    std::string strText = "before", strError;
    EXPECT_TRUE(
        ZARN_DemoReadInputFile((folder.Path() / "empty.csv").string(), "description", strText, strError));
    EXPECT_EQ(strText, "");
}

// A file past the cap is refused by its size: a sparse one of 64 MiB and a byte takes no room.
TEST(DemoInputFile, TheDefaultCapIs64MiB) {
    const ScratchFolder folder;
    const std::filesystem::path file = folder.Path() / "large.csv";
    std::ofstream(file).close();
    std::filesystem::resize_file(file, kZARN_DemoMaxInputBytes + 1);
    EXPECT_THAT(Error(file.string()), HasSubstr("is larger than 64 MiB, the most the demo reads of a file"));
}

}  // namespace
}  // namespace zarn::demo
