// Reading whole files as bytes through Windows-form paths: zero bytes inside, zero length,
// files that can't be opened, and the descriptor a file object gives back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "FilesFixture.h"
#include "platform/files/CFile.h"

namespace files_test {
namespace {

using CFileTest = FilesTest;

// The count includes the descriptor that the iterator itself holds on the folder while it runs, so
// a single result means nothing on its own. Only the difference between two calls does.
int OpenDescriptors() {
    int nCount = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++nCount;
    return nCount;
}

// What reading the whole file gives, as a caller that loads it does: its length, then that
// many bytes.
std::string ReadWhole(CFile& file) {
    const ULONGLONG nLength = file.GetLength();
    // The filler is not zero, so a byte that Read counts but never stores can't pass for one of
    // the zero bytes in the test contents.
    std::string bytes(static_cast<std::size_t>(nLength) + 1, '\x55');
    const UINT nRead = file.Read(bytes.data(), static_cast<UINT>(nLength));
    // EXPECT rather than ASSERT, because an ASSERT macro can't be used in a function that returns
    // a value. After a short read the string is cut to nRead, so the caller's comparison fails as
    // well.
    EXPECT_EQ(nRead, nLength);
    bytes.resize(nRead);
    return bytes;
}

TEST_F(CFileTest, ReadsEveryByteOfTheFile) {
    // The explicit length keeps the inner zeros; without it the string would end after "head". The
    // escapes and letters make 17 bytes and the literal's closing zero is the 18th, so this
    // content also ends in a zero.
    const std::string withZeros("head\0mid\0\0tail\r\n\xFF", 18);
    const std::string large(300000, 'x');  // more than one read of the system returns at once
    const std::string contents[] = {"", "x", withZeros, std::string("\0", 1), large};
    for (const std::string& content : contents) {
        MakeFile("Templates/t.desc", content);
        CFile file;
        ASSERT_TRUE(file.Open(R"(C:\Templates\t.desc)", CFile::modeRead | CFile::shareDenyNone));
        EXPECT_EQ(file.GetLength(), content.size());
        EXPECT_EQ(ReadWhole(file), content);
        // ReadWhole has left the position at the end, so one more byte must give 0 rather than an
        // error value or old data.
        char extra = 0;
        EXPECT_EQ(file.Read(&extra, 1), 0u) << "at the end of the file";
        file.Close();
    }
}

// The position moves only by what was read: 4 bytes from 0 give "0123", a read of 0 bytes leaves
// it at 4, and asking for 8 with 6 left gives "456789".
TEST_F(CFileTest, ReadGivesFewerBytesOnlyAtTheEnd) {
    MakeFile("f.bin", "0123456789");
    CFile file;
    ASSERT_TRUE(file.Open(R"(C:\f.bin)", CFile::modeRead));
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(file.Read(buffer, 0), 0u);
    EXPECT_EQ(file.Read(buffer, 8), 6u);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(file.Read(nullptr, 4), 0u);
}

TEST_F(CFileTest, EveryShareFlagIsAccepted) {
    MakeFile("f.bin", "abc");
    const UINT shares[] = {CFile::shareCompat, CFile::shareExclusive, CFile::shareDenyWrite,
                           CFile::shareDenyRead, CFile::shareDenyNone};
    for (const UINT nShare : shares) {
        CFile first;
        // Both objects hold the file open at once, so even shareExclusive must not shut out the
        // second one, which also names the file in another case.
        CFile second;
        EXPECT_TRUE(first.Open(R"(C:\f.bin)", CFile::modeRead | nShare)) << nShare;
        EXPECT_TRUE(second.Open(R"(C:\F.BIN)", CFile::modeRead | nShare | CFile::typeBinary)) << nShare;
        EXPECT_EQ(second.GetLength(), 3u);
    }
}

TEST_F(CFileTest, WhatCantBeOpenedGivesFalse) {
    MakeFolder("Templates/folder.desc");
    ASSERT_EQ(mkfifo((root / "Templates/pipe.desc").c_str(), 0600), 0);
    MakeFile("plain.txt", "x");
    struct FailCase {
        const char* pszPath;
        int nErrno;
    };
    // plain.txt does exist below the drive folder, so "C:plain.txt" is refused for its form, a
    // drive letter without a separator, and not because the file is missing.
    const FailCase cases[] = {
        {R"(C:\Templates\missing.desc)", ENOENT},
        {R"(C:\Missing\a.desc)", ENOENT},
        {R"(C:\Templates\folder.desc)", EACCES},
        {R"(C:\Templates\pipe.desc)", EACCES},  // must not wait for a writer either
        {R"(C:\plain.txt\a.desc)", ENOTDIR},
        {R"(\\server\share\a.desc)", ENOENT},
        {"C:plain.txt", ENOENT},
        {"", ENOENT},
    };
    for (const FailCase& c : cases) {
        CFile file;
        // Cleared in each round, or the value from the previous case could satisfy the check.
        errno = 0;
        EXPECT_FALSE(file.Open(c.pszPath, CFile::modeRead)) << c.pszPath;
        EXPECT_EQ(errno, c.nErrno) << c.pszPath;
        char byte = 0;
        // A failed Open leaves the object usable as a closed one: reads and length give 0.
        EXPECT_EQ(file.Read(&byte, 1), 0u);
        EXPECT_EQ(file.GetLength(), 0u);
    }
    CFile file;
    errno = 0;
    EXPECT_FALSE(file.Open(nullptr, CFile::modeRead));
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(CFileTest, ClosingDestroyingAndReopeningGiveTheDescriptorBack) {
    MakeFile("a.bin", "aa");
    MakeFile("b.bin", "bbb");
    const int nBefore = OpenDescriptors();
    {
        CFile file;
        ASSERT_TRUE(file.Open(R"(C:\a.bin)", CFile::modeRead));
        // Opening again without Close must release the descriptor of a.bin: the count is one above
        // nBefore, not two, and the length of 3 shows that b.bin is now the open file.
        ASSERT_TRUE(file.Open(R"(C:\b.bin)", CFile::modeRead));
        EXPECT_EQ(file.GetLength(), 3u);
        EXPECT_EQ(OpenDescriptors(), nBefore + 1);
    }
    EXPECT_EQ(OpenDescriptors(), nBefore);

    CFile file;
    ASSERT_TRUE(file.Open(R"(C:\a.bin)", CFile::modeRead));
    file.Close();
    EXPECT_EQ(OpenDescriptors(), nBefore);
    // A second Close has nothing left to release and must do no harm; the object then answers like
    // one that was never opened.
    file.Close();
    char byte = 0;
    EXPECT_EQ(file.Read(&byte, 1), 0u);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST_F(CFileTest, LengthIsTheFilesSizeNow) {
    const fs::path path = MakeFile("grow.bin", "ab");
    CFile file;
    ASSERT_TRUE(file.Open(R"(C:\grow.bin)", CFile::modeRead));
    EXPECT_EQ(file.GetLength(), 2u);
    // WriteBytes empties and rewrites the same file, so the open descriptor sees the new size. A
    // length remembered from opening would still be 2.
    WriteBytes(path, "abcdef");
    EXPECT_EQ(file.GetLength(), 6u);
}

}  // namespace
}  // namespace files_test
