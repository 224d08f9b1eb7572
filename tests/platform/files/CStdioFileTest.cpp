// Writing a description file in text mode: line feeds as carriage return plus line feed, every
// other byte as it is, nothing added; re-opening empties; a failed write neither crashes nor
// leaves a gap.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <string>

#include "FilesFixture.h"
#include "platform/files/CStdioFile.h"

namespace files_test {
namespace {

using CStdioFileTest = FilesTest;

constexpr UINT kCreateText = CFile::modeCreate | CFile::modeWrite | CFile::typeText;

// The text handed to WriteString, and the bytes the file must then hold.
struct TextCase {
    std::string text;
    std::string bytes;
};

TEST_F(CStdioFileTest, TextModeWritesLineFeedsAsCarriageReturnLineFeed) {
    std::string allBytes;
    // Zero is left out because WriteString takes a C string and would stop there, and the line
    // feed because it is the one byte that changes. The other 254 values must arrive as they are.
    for (int ch = 1; ch < 256; ++ch)
        if (ch != '\n') allBytes += static_cast<char>(ch);
    // A line feed on each side of where the translation's buffer fills up.
    std::string manyLines;
    std::string manyLinesBytes;
    // Lines of one and three characters shift the line feeds against any fixed block size. Three
    // rounds give 7 characters and 10 bytes, so the whole is 7000 characters and 10000 bytes.
    for (int i = 0; i < 3000; ++i) {
        manyLines += (i % 3 == 0) ? "\n" : "ab\n";
        manyLinesBytes += (i % 3 == 0) ? "\r\n" : "ab\r\n";
    }
    // With 4095 letters in front, the carriage return is byte 4096 and the line feed byte 4097, so
    // the pair lies across that boundary. With 4094 letters the pair ends exactly on it.
    const TextCase cases[] = {
        {"a\nb", "a\r\nb"},
        {"a\r\nb\r\n", "a\r\r\nb\r\r\n"},
        {"\n", "\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"no line end", "no line end"},
        {"", ""},
        {"ends\x1A", "ends\x1A"},
        {allBytes, allBytes},
        {manyLines, manyLinesBytes},
        {std::string(4095, 'x') + "\n", std::string(4095, 'x') + "\r\n"},
        {std::string(4094, 'x') + "\n", std::string(4094, 'x') + "\r\n"},
    };
    MakeFolder("Show/DEBUG");
    // The cases share one file name, so a short text after a longer one also shows that opening
    // empties the file.
    for (const TextCase& c : cases) {
        CStdioFile file;
        ASSERT_TRUE(file.Open(R"(C:\Show\DEBUG\VAR.desc)", kCreateText));
        file.WriteString(c.text.c_str());
        file.Close();
        EXPECT_EQ(ReadBytes(root / "Show/DEBUG/VAR.desc"), c.bytes) << c.text.size() << " bytes of text";
    }
}

TEST_F(CStdioFileTest, BinaryModeAndSuccessiveWritesAddNothing) {
    MakeFolder("Show/DEBUG");
    CStdioFile file;
    ASSERT_TRUE(file.Open(R"(C:\Show\DEBUG\VAR.desc)", kCreateText));
    file.WriteString("one\n");
    // An empty string and a null pointer both add nothing, and the write after Close is ignored as
    // well. The same object can then open another file.
    file.WriteString("");
    file.WriteString(nullptr);
    file.WriteString("two");
    file.Close();
    file.WriteString("after close");
    EXPECT_EQ(ReadBytes(root / "Show/DEBUG/VAR.desc"), "one\r\ntwo");

    ASSERT_TRUE(
        file.Open(R"(C:\Show\DEBUG\BIN.desc)", CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
    file.WriteString("a\nb");
    file.Close();
    EXPECT_EQ(ReadBytes(root / "Show/DEBUG/BIN.desc"), "a\nb");
}

TEST_F(CStdioFileTest, OpeningAgainEmptiesTheFileAndKeepsItsName) {
    MakeFolder("Show/DEBUG");
    const fs::path path = MakeFile("Show/DEBUG/Level.desc", "a much longer earlier description\r\n");
    {
        CStdioFile file;
        ASSERT_TRUE(file.Open(R"(C:\show\debug\LEVEL.DESC)", kCreateText));
        file.WriteString("new");
    }  // the destructor closes
    EXPECT_EQ(ReadBytes(path), "new");
    {
        // Opening with modeCreate is enough to empty the file; no write is needed.
        CStdioFile file;
        ASSERT_TRUE(file.Open(R"(C:\Show\DEBUG\Level.desc)", kCreateText));
    }
    EXPECT_EQ(ReadBytes(path), "");
    int nFiles = 0;
    // If the other spelling had made a file of its own, there would be two entries.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root / "Show/DEBUG")) ++nFiles;
    EXPECT_EQ(nFiles, 1) << "the existing name in another case is the file";
}

TEST_F(CStdioFileTest, WithoutCreateTheFileMustExistAndKeepsItsBytes) {
    const fs::path path = MakeFile("note.txt", "0123456789");
    CStdioFile file;
    EXPECT_FALSE(file.Open(R"(C:\missing.txt)", CFile::modeWrite | CFile::typeText));
    ASSERT_TRUE(file.Open(R"(C:\note.txt)", CFile::modeWrite | CFile::typeText));
    file.WriteString("a\n");
    file.Close();
    // Without modeCreate nothing is cut off and writing starts at the front: "a\n" becomes three
    // bytes, which cover "012" and leave "3456789".
    EXPECT_EQ(ReadBytes(path), "a\r\n3456789");
}

TEST_F(CStdioFileTest, WhatCantBeCreatedGivesFalse) {
    // A folder takes the name, so creating a file there has to fail with EACCES.
    MakeFolder("Show/DEBUG/Taken.desc");
    struct FailCase {
        const char* pszPath;
        int nErrno;
    };
    const FailCase cases[] = {
        {R"(C:\NoProject\DEBUG\VAR.desc)", ENOENT},
        {R"(C:\Show\DEBUG\Taken.desc)", EACCES},
        {R"(C:\Show\DEBUG\)", EACCES},
        {R"(\\server\share\VAR.desc)", ENOENT},
    };
    for (const FailCase& c : cases) {
        CStdioFile file;
        errno = 0;
        EXPECT_FALSE(file.Open(c.pszPath, kCreateText)) << c.pszPath;
        EXPECT_EQ(errno, c.nErrno) << c.pszPath;
        file.WriteString("ignored");
    }
    EXPECT_FALSE(fs::exists(root / "NoProject"));
}

TEST_F(CStdioFileTest, AFailedWriteKeepsWhatWasWrittenAndWritesNothingAfter) {
    MakeFolder("Show/DEBUG");
    const fs::path path = root / "Show/DEBUG/VAR.desc";
    // The child's files may grow to 4 bytes; a longer write stops there and the next one fails.
    // SIGXFSZ keeps its default action, which would end the child: the write must not raise it.
    const int nResult = RunInChild([&] {
        // Keeps the limit in force before, so that it can be put back while the file is still
        // open.
        rlimit limit{};
        if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        if (zarn_test::LimitFileSize(4) != 0) return 11;
        {
            CStdioFile file;
            if (!file.Open(R"(C:\Show\DEBUG\VAR.desc)", kCreateText)) return 12;
            // Translated, this is 12 bytes, of which the limit lets only the first four, "hell",
            // into the file.
            file.WriteString("hello\nworld");
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 13;
            // The limit is lifted by now, so this write could succeed. The object has to remember
            // the earlier failure, or "more" would follow "hell" with the bytes between them
            // missing.
            file.WriteString("more");
            file.Close();
        }
        if (ReadBytes(path) != "hell") return 14;
        // The failure belongs to the object and not to the file: a new object opens the same name,
        // empties it and writes normally. Its destructor closes the file when the function
        // returns.
        CStdioFile again;
        if (!again.Open(R"(C:\Show\DEBUG\VAR.desc)", kCreateText)) return 15;
        again.WriteString("ok\n");
        return 0;
    });
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(ReadBytes(path), "ok\r\n");
}

}  // namespace
}  // namespace files_test
