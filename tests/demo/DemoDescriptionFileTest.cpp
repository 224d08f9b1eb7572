// The host's own look at the description file the control writes: only a file holding exactly
// the description in text mode counts as written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "host/ZARN_DemoDescriptionFile.h"
#include "tests/demo/DemoHostFixture.h"
#include "tests/support/FileBytes.h"

namespace zarn::demo {
namespace {

namespace fs = std::filesystem;

// Text mode puts a carriage return before each line feed, so the stored bytes are longer than the
// description. Each case puts something else at the file's place and expects true only for exactly
// those bytes.
TEST(DemoDescriptionFile, OnlyTheDescriptionInTextModeCountsAsWritten) {
    const std::string strDescription = "TYPE;TOREPLACE\nRANGE;0.0;255.0\n";
    const std::string strBytes = "TYPE;TOREPLACE\r\nRANGE;0.0;255.0\r\n";
    EXPECT_EQ(ZARN_DemoDescriptionFileBytes(strDescription), strBytes);
    // A line feed gets its carriage return even where one stands before it: the four characters of
    // "a\r\nb" become five.
    EXPECT_EQ(ZARN_DemoDescriptionFileBytes("a\r\nb"), "a\r\r\nb");

    struct Case {
        const char* pszWhat;
        std::function<void(const fs::path&)> make;  // makes what stands at the file's place
        bool bHolds;
    };
    // Opening a FIFO for reading waits until somebody writes to it, so the check must refuse one
    // without such an open, or this test hangs.
    const Case cases[] = {
        {"the description in text mode", [&](const fs::path& p) { zarn_test::WriteBytes(p, strBytes); },
         true},
        {"no file", [](const fs::path&) {}, false},
        {"the bytes without carriage returns",
         [&](const fs::path& p) { zarn_test::WriteBytes(p, strDescription); }, false},
        {"an earlier description", [](const fs::path& p) { zarn_test::WriteBytes(p, "OLD\r\n"); }, false},
        {"the description and more", [&](const fs::path& p) { zarn_test::WriteBytes(p, strBytes + "x"); },
         false},
        {"a FIFO", [](const fs::path& p) { mkfifo(p.c_str(), 0600); }, false},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, false},
    };
    for (const Case& c : cases) {
        // A new project folder for each case, so nothing an earlier case made is found by the
        // next.
        const ScratchFolder project;
        fs::create_directory(project.Path() / "DEBUG");
        c.make(project.Path() / "DEBUG" / "GAIN.desc");
        // The project folder is passed with its closing slash and the name without an extension.
        EXPECT_EQ(ZARN_DemoDescriptionFileHolds(project.Path().string() + "/", "GAIN", strDescription),
                  c.bHolds)
            << c.pszWhat;
    }
}

}  // namespace
}  // namespace zarn::demo
