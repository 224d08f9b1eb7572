// Finding and reading the host's templates under "<APPPATH>\Templates".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/platform/files/FilesFixture.h"
#include "tests/support/FakeCommonTools.h"
#include "ui/TemplateLoading.h"

namespace zarn::test {
namespace {

using files_test::fs::path;

// Sets the path but makes no folder, so each test builds just the files it is about and can also
// leave parts out.
class TemplateLoading : public ::testing::Test {
protected:
    TemplateLoading() { tools.information["APPPATH"] = files_test::WindowsForm(folder.root / "App"); }

    // Turns the templates into pairs of standard strings, name first, so that a whole list can be
    // compared at once, order included.
    std::vector<std::pair<std::string, std::string>> Load(CZARN_OleWndEx* pTools) {
        std::vector<std::pair<std::string, std::string>> loaded;
        for (const ZARN_Template& found : LoadTemplates(pTools))
            loaded.emplace_back(std::string(found.strName.View()), std::string(found.strText.View()));
        return loaded;
    }
    std::vector<std::pair<std::string, std::string>> Load() { return Load(&tools); }

    files_test::TempFolder folder;
    FakeCommonTools tools;
};

TEST_F(TemplateLoading, OffersEveryPlainMatchingFileInListingOrderWithItsWholeText) {
    folder.MakeFile("App/Templates/Fader.desc", "FADER TOREPLACE\r\nline two\r\n");
    folder.MakeFile("App/Templates/bar.graph.desc", "BAR");
    // The extension matches whatever its case, and the name loses it just the same. "old.desc.bak"
    // does not match, as ".desc" is not at its end.
    folder.MakeFile("App/Templates/Knob.DESC", "KNOB");
    folder.MakeFile("App/Templates/Notes.txt", "not a template");
    folder.MakeFile("App/Templates/old.desc.bak", "not a template");
    folder.MakeFolder("App/Templates/Folder.desc");
    folder.MakeFile("App/Templates/Empty.desc", "");
    // The length is given because a plain literal would end at the zero byte: 6 + 1 + 5 = 12
    // bytes. The file really holds "after", and only the loading drops it.
    folder.MakeFile("App/Templates/Zero.desc", std::string("before\0after", 12));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"bar.graph", "BAR"},  // two dots: the first one stays
        {"Empty", ""},        {"Fader", "FADER TOREPLACE\r\nline two\r\n"},
        {"Knob", "KNOB"},     {"Zero", "before"},  // the text ends at its first zero byte
    };
    EXPECT_EQ(Load(), expected);
}

TEST_F(TemplateLoading, MissingPiecesGiveNoTemplate) {
    // This file stays in place throughout, so an empty result comes from the piece taken away and
    // not from a lack of templates.
    folder.MakeFile("App/Templates/Fader.desc", "FADER");
    EXPECT_TRUE(Load(nullptr).empty()) << "no common tools";
    tools.information.erase("APPPATH");
    EXPECT_TRUE(Load().empty()) << "no APPPATH";
    tools.information["APPPATH"] = "";
    EXPECT_TRUE(Load().empty()) << "an empty APPPATH";
    tools.information["APPPATH"] = files_test::WindowsForm(folder.root / "Elsewhere");
    EXPECT_TRUE(Load().empty()) << "no Templates folder";
    // The same path now has its Templates folder, but an empty one, which is the last piece that
    // can be missing.
    folder.MakeFolder("Elsewhere/Templates");
    EXPECT_TRUE(Load().empty()) << "no matching file";
}

// One unreadable entry must not cost the others: A and B are still returned, and nothing stands in
// for the two left out.
TEST_F(TemplateLoading, AFileThatCannotBeReadIsLeftOut) {
    folder.MakeFile("App/Templates/A.desc", "A");
    folder.MakeFile("App/Templates/B.desc", "B");
    // A dangling link and a pipe match the pattern but give no file to read.
    files_test::fs::create_symlink(folder.root / "gone", folder.root / "App/Templates/Broken.desc");
    // Opening a pipe to read normally waits until someone opens it to write. Nobody does here, so
    // a loader that opened it like a file would hang the test. The result is asserted because
    // without the pipe the test would pass without trying this.
    ASSERT_EQ(mkfifo((folder.root / "App/Templates/Pipe.desc").c_str(), 0600), 0);
    const std::vector<std::pair<std::string, std::string>> expected = {{"A", "A"}, {"B", "B"}};
    EXPECT_EQ(Load(), expected);
}

}  // namespace
}  // namespace zarn::test
