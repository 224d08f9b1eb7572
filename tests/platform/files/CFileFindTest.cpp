// Folder searches: the usual find loop sees every entry once, in listing order; dots and
// folders as a Windows search reports them; full paths in Windows form; folders that can't be
// searched.
#include <errno.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FilesFixture.h"
#include "platform/files/CFileFind.h"

namespace files_test {
namespace {

using CFileFindTest = FilesTest;

// The names the usual loop sees.
std::vector<std::string> FindNames(const char* pszPattern) {
    std::vector<std::string> names;
    CFileFind find;
    // FindFile makes no entry current yet. If it finds nothing the loop is skipped and the list
    // stays empty.
    BOOL bMore = find.FindFile(pszPattern);
    while (bMore) {
        // The result tells whether another entry follows, not whether this one is valid. The name
        // is therefore read even after FALSE, or the last entry would be lost.
        bMore = find.FindNextFile();
        names.emplace_back(find.GetFileName().GetString());
    }
    return names;
}

TEST_F(CFileFindTest, TheFindLoopSeesEachEntryOnce) {
    struct LoopCase {
        std::vector<std::string> matching;  // in listing order
    };
    const LoopCase cases[] = {
        {{}},
        {{"only.desc"}},
        {{"a.desc", "b.desc", "c.desc"}},
    };
    for (const LoopCase& c : cases) {
        // Each row starts from an empty folder, so files of the row before can't match.
        fs::remove_all(root / "Templates");
        MakeFile("Templates/readme.txt");
        // The extension has to end the name: *.desc must not match this one.
        MakeFile("Templates/old.desc.bak");
        // Created in reverse, so that a listing in order of creation would fail the comparison.
        for (auto it = c.matching.rbegin(); it != c.matching.rend(); ++it) MakeFile("Templates/" + *it, *it);
        EXPECT_EQ(FindNames(R"(C:\Templates\*.desc)"), c.matching) << c.matching.size() << " entries";
    }
}

TEST_F(CFileFindTest, FindNextFileMakesTheNextEntryCurrentAndTellsWhetherMoreFollow) {
    MakeFile("T/first.desc");
    MakeFile("T/second.desc");
    CFileFind find;
    ASSERT_TRUE(find.FindFile(R"(C:\T\*.desc)"));
    EXPECT_EQ(find.GetFileName(), "") << "nothing is current before the first FindNextFile";
    EXPECT_FALSE(find.IsDots());
    EXPECT_FALSE(find.MatchesMask(FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(find.FindNextFile());
    EXPECT_EQ(find.GetFileName(), "first.desc");
    EXPECT_FALSE(find.FindNextFile());
    EXPECT_EQ(find.GetFileName(), "second.desc");
    // A call past the end returns FALSE again and moves nothing.
    EXPECT_FALSE(find.FindNextFile());
    EXPECT_EQ(find.GetFileName(), "second.desc") << "the last entry stays current";

    // A new FindFile on the same object replaces the finished search. Only second.desc matches, so
    // the first FindNextFile already returns FALSE and still makes the entry current.
    ASSERT_TRUE(find.FindFile(R"(C:\T\s*)"));
    EXPECT_FALSE(find.FindNextFile());
    EXPECT_EQ(find.GetFileName(), "second.desc");
    find.Close();
    // After Close there is neither a next entry nor a current one, so the path is empty as well.
    EXPECT_FALSE(find.FindNextFile());
    EXPECT_EQ(find.GetFilePath(), "");
}

// One found entry with its attributes; the defaulted comparison lets EXPECT_EQ compare whole
// lists.
struct EntryView {
    std::string strName;
    bool bDots;
    bool bDirectory;
    bool bNormal;
    bool operator==(const EntryView&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it has to
// stay in the namespace of EntryView.
void PrintTo(const EntryView& entry, std::ostream* out) {
    *out << entry.strName << (entry.bDots ? " dots" : "") << (entry.bDirectory ? " folder" : "")
         << (entry.bNormal ? " normal" : "");
}

// The same loop as in FindNames, but it keeps the attributes and checks on each entry that the
// ways of asking for them agree.
std::vector<EntryView> FindEntries(const char* pszPattern) {
    std::vector<EntryView> entries;
    CFileFind find;
    BOOL bMore = find.FindFile(pszPattern);
    while (bMore) {
        bMore = find.FindNextFile();
        entries.push_back({find.GetFileName().GetString(), find.IsDots() != FALSE,
                           find.IsDirectory() != FALSE, find.MatchesMask(FILE_ATTRIBUTE_NORMAL) != FALSE});
        EXPECT_EQ(find.IsDirectory(), find.MatchesMask(FILE_ATTRIBUTE_DIRECTORY));
        // A mask without bits matches no entry, whatever its attributes.
        EXPECT_FALSE(find.MatchesMask(0));
    }
    return entries;
}

TEST_F(CFileFindTest, DotsAndFoldersAreReportedWhenThePatternMatchesThem) {
    MakeFile("T/f.txt");
    MakeFile("T/noext");
    MakeFolder("T/sub");
    MakeFolder("T/x.desc");
    MakeFolder("T/target");
    // A link to a folder is reported as a folder, so the attributes come from the target.
    fs::create_directory_symlink(root / "T/target", root / "T/link.desc");
    // The target T/gone is not created. The entry must still be listed, as a normal file.
    fs::create_symlink(root / "T/gone", root / "T/dangling.desc");
    const EntryView dot{".", true, true, false};
    const EntryView dotDot{"..", true, true, false};
    const EntryView dangling{"dangling.desc", false, false, true};
    const EntryView file{"f.txt", false, false, true};
    const EntryView link{"link.desc", false, true, false};
    const EntryView noext{"noext", false, false, true};
    const EntryView sub{"sub", false, true, false};
    const EntryView target{"target", false, true, false};
    const EntryView desc{"x.desc", false, true, false};
    struct DotsCase {
        const char* pszPattern;
        std::vector<EntryView> expected;
    };
    // "*.*" also finds names without a dot, while "*." finds only names without an extension, the
    // two dot entries among them. A pattern without wildcards finds the folder itself, not its
    // contents, and SUB comes back as "sub", the spelling on disk.
    const DotsCase cases[] = {
        {R"(C:\T\*.*)", {dot, dotDot, dangling, file, link, noext, sub, target, desc}},
        {R"(C:\T\*)", {dot, dotDot, dangling, file, link, noext, sub, target, desc}},
        {R"(C:\T\*.)", {dot, dotDot, noext, sub, target}},
        {R"(C:\T\*.desc)", {dangling, link, desc}},
        {R"(C:\T\SUB)", {sub}},
        {R"(C:\T)", {{"T", false, true, false}}},
    };
    for (const DotsCase& c : cases) EXPECT_EQ(FindEntries(c.pszPattern), c.expected) << c.pszPattern;
}

TEST_F(CFileFindTest, ListingOrderIsByLettersWithoutCase) {
    // The names are chosen for their order. "A.desc" and "a.desc" differ only in case, and the
    // capital goes first. The underscore (5F) sorts after Z (5A), as it does when letters compare
    // as capitals; as small letters they would follow it. The byte E9 comes last, so bytes count
    // as unsigned. The c after it is written \x63 because a plain c would be read as another digit
    // of the escape.
    const char* const names[] = {"beta.desc", "Alpha.desc",      "alpha2.desc", "GAMMA.desc", "delta.DESC",
                                 "_x.desc",   "\xE9\x63ho.desc", "Zulu.desc",   "a.desc",     "A.desc"};
    for (const char* pszName : names) MakeFile(fs::path("T") / pszName);
    const std::vector<std::string> expected = {"A.desc",    "a.desc",         "Alpha.desc", "alpha2.desc",
                                               "beta.desc", "delta.DESC",     "GAMMA.desc", "Zulu.desc",
                                               "_x.desc",   "\xE9\x63ho.desc"};
    EXPECT_EQ(FindNames(R"(C:\T\*.desc)"), expected);
}

TEST_F(CFileFindTest, FilePathIsThePatternsFolderInWindowsFormAndTheName) {
    MakeFile("App/Templates/a.desc");
    MakeFile("App/Templates/two.dots.desc");
    struct PathCase {
        // Matters for the relative patterns, which are completed with it.
        const char* pszDirectory;  // the current directory, below the temporary folder
        std::string pattern;
        std::string firstPath;
    };
    const std::string win = WindowsForm(root);
    // The folder part keeps the spelling of the pattern, such as c:\app\TEMPLATES, and even a "."
    // in it; slashes become backslashes. Only the file name is taken from the disk.
    const PathCase cases[] = {
        {"", R"(C:\App\Templates\*.desc)", R"(C:\App\Templates\a.desc)"},
        {"", R"(c:/app/TEMPLATES/*.desc)", R"(c:\app\TEMPLATES\a.desc)"},
        {"", win + R"(\app\templates\*.desc)", win + R"(\app\templates\a.desc)"},
        {"", root.string() + R"(/App\Templates\*.desc)", win + R"(\App\Templates\a.desc)"},
        {"", R"(App\Templates\*.desc)", win + R"(\App\Templates\a.desc)"},
        {"App/Templates", "*.desc", win + R"(\App\Templates\a.desc)"},
        {"App", R"(.\Templates\*.desc)", win + R"(\App\.\Templates\a.desc)"},
    };
    for (const PathCase& c : cases) {
        fs::current_path(root / c.pszDirectory);
        CFileFind find;
        ASSERT_TRUE(find.FindFile(c.pattern.c_str())) << c.pattern;
        EXPECT_TRUE(find.FindNextFile());
        EXPECT_EQ(find.GetFilePath(), CString(c.firstPath)) << c.pattern;
        EXPECT_EQ(find.GetFileTitle(), "a");
        EXPECT_FALSE(find.FindNextFile());
        EXPECT_EQ(find.GetFileName(), "two.dots.desc");
        // The title loses just the last extension, so the inner dot stays.
        EXPECT_EQ(find.GetFileTitle(), "two.dots");
    }
}

TEST_F(CFileFindTest, FromTheFileSystemRootThePathHasOneBackslash) {
    fs::current_path("/");
    CFileFind find;
    ASSERT_TRUE(find.FindFile("tmp"));
    find.FindNextFile();
    // Joining the root folder and the name must not double the separator: a path that starts with
    // two backslashes names a server on Windows.
    EXPECT_EQ(find.GetFilePath(), R"(\tmp)");
    // The same folder given by a rooted pattern instead of a relative one has to give the same
    // path.
    ASSERT_TRUE(find.FindFile(R"(\tmp)"));
    find.FindNextFile();
    EXPECT_EQ(find.GetFilePath(), R"(\tmp)");
}

TEST_F(CFileFindTest, NullPatternSearchesTheCurrentDirectoryForEveryName) {
    MakeFile("Here/b");
    MakeFile("Here/a.txt");
    fs::current_path(root / "Here");
    CFileFind find;
    std::vector<std::string> names;
    // Without a pattern the search behaves like "*", so the dot entries are included, and they
    // come before the names in listing order.
    BOOL bMore = find.FindFile();
    while (bMore) {
        bMore = find.FindNextFile();
        names.emplace_back(find.GetFileName().GetString());
    }
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a.txt", "b"}));
}

TEST_F(CFileFindTest, FoldersThatCantBeSearchedFindNothing) {
    MakeFile("T/plain.txt");
    MakeFile("T/a.desc");
    struct MissCase {
        const char* pszPattern;
        int nErrno;
    };
    // ENOENT covers a folder without a match as well as patterns that name no searchable folder:
    // wildcards in the folder part, a server path, a drive without a backslash, a stray colon, no
    // name after the last backslash, or no text at all. ENOTDIR is for a file used as a folder.
    const MissCase cases[] = {
        {R"(C:\T\*.none)", ENOENT},
        {R"(C:\Missing\*.desc)", ENOENT},
        {R"(C:\T\plain.txt\*.desc)", ENOTDIR},
        {R"(C:\T\)", ENOENT},
        {R"(C:\?\*.desc)", ENOENT},
        {R"(C:\*\a.desc)", ENOENT},
        {R"(\\server\share\*.desc)", ENOENT},
        {"C:*.desc", ENOENT},
        {R"(C:\T\a:*.desc)", ENOENT},
        {"", ENOENT},
    };
    for (const MissCase& c : cases) {
        CFileFind find;
        // Cleared first, so that the value left by an earlier row can't pass for this one.
        errno = 0;
        EXPECT_FALSE(find.FindFile(c.pszPattern)) << c.pszPattern;
        EXPECT_EQ(errno, c.nErrno) << c.pszPattern;
        // After a failed FindFile the object acts as if no search had begun: no next entry, no
        // name, no attributes.
        EXPECT_FALSE(find.FindNextFile());
        EXPECT_EQ(find.GetFileName(), "");
        EXPECT_FALSE(find.IsDirectory());
    }
}

TEST_F(CFileFindTest, AFolderWithoutReadRightsFindsNothingButIsListedInItsParent) {
    MakeFile("Locked/a.desc");
    // Others need to read and enter the root, because the child may run as a user who does not own
    // it.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(root / "Locked", fs::perms::none);
    // Rights bind no superuser: the search then runs as an unprivileged user.
    const int nResult = RunInChild([] {
        if (geteuid() == 0) {
            constexpr gid_t kNobody = 65534;
            // The order matters: changing the groups needs the superuser's rights, which setuid
            // gives up, so it comes last. A failed step returns 10, which tells a broken setup
            // from a failed check; 11 to 14 each name one check.
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) return 10;
        }
        CFileFind find;
        errno = 0;
        if (find.FindFile(R"(C:\Locked\*.desc)")) return 11;
        if (errno != EACCES) return 12;
        // Finding the folder itself reads only its parent, so its own missing rights don't matter.
        // The pattern is in small letters, and the name comes back as on disk.
        if (!find.FindFile(R"(C:\locked)")) return 13;
        find.FindNextFile();
        if (!find.IsDirectory() || find.GetFileName() != "Locked") return 14;
        return 0;
    });
    // Without these rights an ordinary user could not delete the file inside.
    fs::permissions(root / "Locked", fs::perms::owner_all);
    EXPECT_EQ(nResult, 0);
}

TEST_F(CFileFindTest, TheSearchKeepsTheEntriesOfFindFile) {
    MakeFile("T/a.desc");
    const fs::path gone = MakeFile("T/b.desc");
    CFileFind find;
    ASSERT_TRUE(find.FindFile(R"(C:\T\*.desc)"));
    // Added and removed between FindFile and the first FindNextFile: the new c.desc must not
    // appear, and b.desc must still be listed although it is gone.
    MakeFile("T/c.desc");
    fs::remove(gone);
    std::vector<std::string> names;
    // Can start as TRUE because the assertion above has shown that there is a first entry.
    BOOL bMore = TRUE;
    while (bMore) {
        bMore = find.FindNextFile();
        names.emplace_back(find.GetFileName().GetString());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a.desc", "b.desc"}));
}

}  // namespace
}  // namespace files_test
