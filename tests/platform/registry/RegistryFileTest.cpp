/*
 * Checks which file the registry store picks, what opening it creates, and which files it must
 * refuse. The tests choose the file through three environment settings, or by an explicit path,
 * and then open a RegistryStore. They judge the outcome from outside the store, by file modes, raw
 * bytes and a separate SQLite connection. MakeRegistry produces a valid registry that several
 * entries of the table of unusable files then damage in one respect, so that each reaches the
 * failure it names.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/com/RegistryPath.h"
#include "platform/com/detail/RegistryStore.h"
#include "tests/platform/registry/RegistryFixture.h"

namespace registry_test {
namespace {

using zplat::RegistryFailure;

// The settings that choose the file, each put back after the test; ZARN_REGISTRY starts as the
// fixture's file.
class RegistryFileTest : public RegistryTest {
protected:
    // The base class has already pointed ZARN_REGISTRY at registryFile, but the member below is
    // then constructed for the same setting with nullptr. Setting it again in the constructor
    // body, after the members are built, is what makes the fixture's file current.
    RegistryFileTest() { registrySetting.Set(registryFile.c_str()); }

    // The mask drops the file type bits and keeps permissions, setuid, setgid and sticky: a
    // directory whose st_mode is 040700 gives 0700. If stat fails, the test is marked failed and
    // the zeroed struct gives 0.
    unsigned ModeOf(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(0, stat(path.c_str(), &info)) << path;
        return info.st_mode & 07777;
    }

    ScopedSetting registrySetting{zplat::kRegistrySetting, nullptr};
    ScopedSetting dataHome{"XDG_DATA_HOME", nullptr};
    ScopedSetting home{"HOME", nullptr};
};

TEST_F(RegistryFileTest, ThePathComesFromTheSettingsInTheirOrder) {
    const std::string strFolder = folder.string();
    // getpwuid returns storage that a later call may overwrite. The table below copies pw_dir into
    // a string before RegistryPath runs, so the expected path can't change under the test.
    passwd* pUser = getpwuid(getuid());
    ASSERT_NE(nullptr, pUser);
    // A null pointer stands for an unset setting and "" for one that is set but empty; the first
    // two settings have rows for both.
    struct Case {
        const char* pszRegistry;
        const char* pszDataHome;
        const char* pszHome;
        std::optional<std::string> expected;
    };
    // The table keeps only c_str() pointers to these two strings, so they must outlive the loop
    // and stay unmodified.
    const std::string strXdg = strFolder + "/xdg";
    const std::string strHome = strFolder + "/home";
    const Case kCases[] = {
        {"/srv/reg.db", strXdg.c_str(), strHome.c_str(), "/srv/reg.db"},
        {"", strXdg.c_str(), strHome.c_str(), strXdg + "/zarn/registry.db"},
        {nullptr, strXdg.c_str(), strHome.c_str(), strXdg + "/zarn/registry.db"},
        {nullptr, "", strHome.c_str(), strHome + "/.local/share/zarn/registry.db"},
        {nullptr, "relative/data", strHome.c_str(), strHome + "/.local/share/zarn/registry.db"},
        {nullptr, nullptr, strHome.c_str(), strHome + "/.local/share/zarn/registry.db"},
        {nullptr, nullptr, nullptr, std::string(pUser->pw_dir) + "/.local/share/zarn/registry.db"},
    };
    // The rows take away one source at a time: explicit file, data home, HOME, and last the
    // password entry. A relative data home is passed over in favour of HOME, not resolved against
    // the current folder.
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.pszRegistry ? c.pszRegistry : "(unset)") + " " +
                     (c.pszDataHome ? c.pszDataHome : "(unset)") + " " + (c.pszHome ? c.pszHome : "(unset)"));
        // All three are set on every turn, so nothing carries over from the row before.
        registrySetting.Set(c.pszRegistry);
        dataHome.Set(c.pszDataHome);
        home.Set(c.pszHome);
        EXPECT_EQ(c.expected, zplat::RegistryPath());
    }
}

TEST_F(RegistryFileTest, OpeningMakesTheMissingFoldersForTheUserAlone) {
    // ZARN_REGISTRY would win over HOME, so the fixture's value has to go first.
    registrySetting.Set(nullptr);
    const fs::path homeFolder = folder / "home";
    ASSERT_EQ(0, mkdir(homeFolder.c_str(), 0755));
    ASSERT_EQ(0, chmod(homeFolder.c_str(), 0755));  // whatever the umask
    home.Set(homeFolder.c_str());

    zplat::RegistryStore store;
    ASSERT_EQ(S_OK, store.Open());
    ASSERT_EQ(S_OK, store.SetValue("Key", "", "value"));
    EXPECT_EQ((homeFolder / ".local/share/zarn/registry.db").string(), store.Path());
    EXPECT_TRUE(fs::is_regular_file(store.Path()));
    EXPECT_EQ(0755u, ModeOf(homeFolder));  // a folder that existed keeps its mode
    // Each level is checked because a mode applied to the last folder alone would leave its new
    // parents readable by others.
    for (const char* pszMade : {".local", ".local/share", ".local/share/zarn"}) {
        SCOPED_TRACE(pszMade);
        EXPECT_EQ(0700u, ModeOf(homeFolder / pszMade));
    }

    // XDG_DATA_HOME, when set, is where it goes instead.
    dataHome.Set((folder / "data").c_str());
    // The first store stays open on the file under HOME; this one works out its path afresh when
    // it opens.
    zplat::RegistryStore other;
    ASSERT_EQ(S_OK, other.Open());
    EXPECT_EQ((folder / "data/zarn/registry.db").string(), other.Path());
    EXPECT_EQ(0700u, ModeOf(folder / "data/zarn"));
}

TEST_F(RegistryFileTest, NoPathAtAllIsAClearFailure) {
    // No ZARN_REGISTRY, XDG_DATA_HOME or HOME can still find the user's home; only an explicit
    // empty file name has nothing to open.
    zplat::RegistryStore store;
    // The fixture has ZARN_REGISTRY pointing at a usable file, so this failure also shows that an
    // explicit argument is not replaced by the setting.
    EXPECT_EQ(REGDB_E_READREGDB, store.Open(""));
    EXPECT_EQ(RegistryFailure::NoPath, zplat::LastRegistryError().failure);
}

// Turns a registry made by the store into something else, or makes a file of another kind.
struct FileCase {
    // Serves as the trace label and as the file's name, as in "newer schema.db".
    const char* pszName;
    // Called with a path inside the test's folder where nothing exists yet.
    std::function<void(const fs::path&)> make;
    RegistryFailure failure;
};

// A registry of several pages.
void MakeRegistry(const fs::path& path) {
    // A failed ASSERT here leaves only this helper, not the test that called it.
    zplat::RegistryStore store;
    ASSERT_EQ(S_OK, store.Open(path.string()));
    zplat::RegistryTransaction transaction;
    ASSERT_EQ(S_OK, transaction.Begin(store));
    // The value texts alone come to 200 * 100 = 20,000 bytes, so the file reaches well past the
    // first 4096 bytes that the "corrupt" entry spares. One transaction around the loop saves 200
    // separate commits.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(S_OK, store.SetValue("Key" + std::to_string(i), "", std::string(100, 'v')));
    ASSERT_EQ(S_OK, transaction.Commit());
}

const FileCase kUnusableFiles[] = {
    {"text", [](const fs::path& path) { WriteBytes(path, "CLSID\\{A} = /opt/module.ocx\n"); },
     RegistryFailure::NotRegistry},
    {"binary", [](const fs::path& path) { WriteBytes(path, std::string(8192, '\x7f')); },
     RegistryFailure::NotRegistry},
    {"another database",
     [](const fs::path& path) { RawConnection(path).Execute("CREATE TABLE songs(title TEXT)"); },
     RegistryFailure::NotRegistry},
    {"another format",
     [](const fs::path& path) {
         MakeRegistry(path);
         // Starts from a valid registry and changes a single row, so only the format check can be
         // what refuses it.
         RawConnection(path).Execute(
             "UPDATE registry_info SET value = 'something else' WHERE name = 'format'");
     },
     RegistryFailure::NotRegistry},
    {"newer schema",
     [](const fs::path& path) {
         MakeRegistry(path);
         RawConnection(path).Execute("UPDATE registry_info SET value = '99' WHERE name = 'schema_version'");
     },
     RegistryFailure::NewerSchema},
    {"corrupt",
     [](const fs::path& path) {
         MakeRegistry(path);
         // Every page but the first (the file header and the list of tables) overwritten.
         std::string bytes = ReadBytes(path);
         // The SQLite header in the first page stays intact, which is why Corrupt is expected here
         // and not NotRegistry as for the "binary" entry.
         for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
         WriteBytes(path, bytes);
     },
     RegistryFailure::Corrupt},
    {"folder", [](const fs::path& path) { fs::create_directory(path); }, RegistryFailure::CannotOpen},
    // Not a file: nothing may be written into it or beside its target (no /dev/null-journal).
    {"pipe", [](const fs::path& path) { ASSERT_EQ(0, mkfifo(path.c_str(), 0600)); },
     RegistryFailure::CannotOpen},
    {"link to a device", [](const fs::path& path) { fs::create_symlink("/dev/null", path); },
     RegistryFailure::CannotOpen},
};

TEST_F(RegistryFileTest, AFileThatIsNotAUsableRegistryIsRefusedAndLeftAlone) {
    for (const FileCase& c : kUnusableFiles) {
        SCOPED_TRACE(c.pszName);
        const fs::path path = folder / (std::string(c.pszName) + ".db");
        c.make(path);
        // Reading a pipe with no writer could block, so only regular files are read. The check
        // follows links, which leaves out the link to a device as well.
        const std::string strBefore = fs::is_regular_file(path) ? ReadBytes(path) : "";
        // Open, Begin and ReadRegistryValue are called below without a path, so all three find the
        // file through this setting.
        registrySetting.Set(path.c_str());

        zplat::RegistryStore store;
        EXPECT_EQ(REGDB_E_READREGDB, store.Open());
        // The error is that of the latest failing call, so it is examined before the transaction
        // and the read below can replace it.
        EXPECT_EQ(c.failure, zplat::LastRegistryError().failure) << zplat::LastRegistryError().text;
        EXPECT_NE(std::string::npos, zplat::LastRegistryError().text.find(path.string()));
        EXPECT_FALSE(store.IsOpen());
        zplat::RegistryTransaction transaction;
        EXPECT_TRUE(FAILED(transaction.Begin()));
        std::optional<std::string> text;
        EXPECT_EQ(REGDB_E_READREGDB, zplat::ReadRegistryValue("Key0", "", text));

        // Compares whole contents, so even a changed header byte in a refused file would show.
        if (fs::is_regular_file(path)) {
            EXPECT_EQ(strBefore, ReadBytes(path));
        }
    }
}

TEST_F(RegistryFileTest, AnEmptyFileBecomesARegistry) {
    // SQLite takes a zero-length file for a new, empty database, so there is nothing foreign in it
    // to protect, unlike the refused files above.
    WriteBytes(registryFile, "");
    zplat::RegistryStore store;
    ASSERT_EQ(S_OK, store.Open());
    EXPECT_EQ(S_OK, store.SetValue("Key", "", "value"));
    EXPECT_EQ("1", RawConnection(registryFile)
                       .QueryText("SELECT value FROM registry_info WHERE name = 'schema_version'"));
}

TEST_F(RegistryFileTest, ReadingARegistryThatDoesNotExistFindsNothingAndMakesNothing) {
    // Two missing folders lie above the file; checking the topmost one, "not", covers everything
    // below it.
    registrySetting.Set((folder / "not/yet/registry.db").c_str());
    // Starts filled so that the test can tell a reset result from one left untouched.
    std::optional<std::string> text{"stale"};
    EXPECT_EQ(S_OK, zplat::ReadRegistryValue("CLSID\\{A}\\InprocServer32", "", text));
    EXPECT_EQ(std::nullopt, text);
    EXPECT_FALSE(fs::exists(folder / "not"));
}

}  // namespace
}  // namespace registry_test
