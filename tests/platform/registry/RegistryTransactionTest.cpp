#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/com/detail/RegistryStore.h"
#include "tests/platform/registry/RegistryFixture.h"

namespace registry_test {
namespace {

using zplat::LastRegistryError;
using zplat::RegistryFailure;
using zplat::RegistryTransaction;

// A write fails for real: the database refuses any value named "fail" (a trigger the other
// connection adds, as a damaged or foreign schema would refuse a row).
constexpr char kFailingWrites[] =
    "CREATE TRIGGER refuse BEFORE INSERT ON key_values WHEN NEW.name = 'fail'"
    " BEGIN SELECT RAISE(ABORT, 'refused for the test'); END;";

class RegistryTransactionTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        zplat::RegistryStore store;
        ASSERT_EQ(S_OK, store.Open());  // makes the file and its schema
    }
};

TEST_F(RegistryTransactionTest, WritesTakeEffectTogetherAtCommit) {
    RegistryTransaction transaction;
    ASSERT_EQ(S_OK, transaction.Begin());
    ASSERT_EQ(S_OK, transaction.Store().SetValue("CLSID\\{A}", "", "class"));
    ASSERT_EQ(S_OK, transaction.Store().SetValue("Zarn.Test.1\\CLSID", "", "{A}"));
    // Another connection does not see them yet...
    RawConnection other(registryFile);
    EXPECT_EQ("0", other.QueryText("SELECT count(*) FROM key_values"));
    EXPECT_EQ(S_OK, transaction.Commit());
    // ...and sees all of them after.
    EXPECT_EQ("class", Read("CLSID\\{A}", ""));
    EXPECT_EQ("{A}", Read("Zarn.Test.1\\CLSID", ""));
}

TEST_F(RegistryTransactionTest, ATransactionEndedWithoutCommitLeavesNothing) {
    {
        RegistryTransaction transaction;
        ASSERT_EQ(S_OK, transaction.Begin());
        ASSERT_EQ(S_OK, transaction.Store().SetValue("CLSID\\{A}\\InprocServer32", "", "path"));
    }
    EXPECT_FALSE(Exists("CLSID"));
}

TEST_F(RegistryTransactionTest, AWriteFailingHalfwayLeavesNothingOfTheRegistration) {
    RawConnection(registryFile).Execute(kFailingWrites);
    {
        RegistryTransaction transaction;
        ASSERT_EQ(S_OK, transaction.Begin());
        zplat::RegistryStore& store = transaction.Store();
        ASSERT_EQ(S_OK, store.SetValue("CLSID\\{A}", "", "class"));
        ASSERT_EQ(S_OK, store.SetValue("CLSID\\{A}\\InprocServer32", "", "path"));
        EXPECT_EQ(REGDB_E_WRITEREGDB, store.SetValue("CLSID\\{A}\\ProgID", "fail", "Zarn.Test.1"));
        EXPECT_EQ(RegistryFailure::Rejected, LastRegistryError().failure);
        EXPECT_NE(std::string::npos, LastRegistryError().text.find("refused for the test"));
        // The failed call took back its own key; the caller gives up on the rest.
        bool exists = true;
        EXPECT_EQ(S_OK, store.KeyExists("CLSID\\{A}\\ProgID", exists));
        EXPECT_FALSE(exists);
    }
    EXPECT_FALSE(Exists("CLSID"));
}

TEST_F(RegistryTransactionTest, ASingleCallThatFailsTakesBackTheKeysItMade) {
    RawConnection(registryFile).Execute(kFailingWrites);
    zplat::RegistryStore store;
    ASSERT_EQ(S_OK, store.Open());
    EXPECT_EQ(REGDB_E_WRITEREGDB, store.SetValue("New\\Deeper\\Key", "fail", "x"));
    // The store is left with nothing open: its next call takes effect on its own.
    ASSERT_EQ(S_OK, store.SetValue("Next", "", "written"));
    EXPECT_EQ("written", Read("Next", ""));
    EXPECT_FALSE(Exists("New"));
}

TEST_F(RegistryTransactionTest, NestedTransactionsShareTheOuterOneAsSavepoints) {
    RegistryTransaction outer;
    ASSERT_EQ(S_OK, outer.Begin());
    ASSERT_EQ(S_OK, outer.Store().SetValue("Outer", "", "kept"));
    {
        // A second connection would wait for the outer one's lock (and, with no busy timeout,
        // fail at once): joining it is the only way this can begin.
        RegistryTransaction inner;
        ASSERT_EQ(S_OK, inner.Begin());
        EXPECT_EQ(&outer.Store(), &inner.Store());
        ASSERT_EQ(S_OK, inner.Store().SetValue("Inner", "", "undone"));
        // What the registration wrote so far is read back through the open transaction.
        std::optional<std::string> text;
        EXPECT_EQ(S_OK, zplat::ReadRegistryValue("Outer", "", text));
        EXPECT_EQ("kept", text);
    }
    {
        RegistryTransaction inner;
        ASSERT_EQ(S_OK, inner.Begin(outer.Store()));
        ASSERT_EQ(S_OK, inner.Store().SetValue("Committed", "", "kept too"));
        EXPECT_EQ(S_OK, inner.Commit());
    }
    EXPECT_EQ(S_OK, outer.Commit());
    EXPECT_EQ("kept", Read("Outer", ""));
    EXPECT_EQ("kept too", Read("Committed", ""));
    EXPECT_FALSE(Exists("Inner"));
}

TEST_F(RegistryTransactionTest, AnInnerCommitIsUndoneWithTheOuterTransaction) {
    {
        RegistryTransaction outer;
        ASSERT_EQ(S_OK, outer.Begin());
        RegistryTransaction inner;
        ASSERT_EQ(S_OK, inner.Begin());
        ASSERT_EQ(S_OK, inner.Store().SetValue("Inner", "", "x"));
        EXPECT_EQ(S_OK, inner.Commit());
    }
    EXPECT_FALSE(Exists("Inner"));
}

// How another process holds the database: a writer (reserved lock: others may still read) or
// exclusively (nobody else reads either).
struct LockCase {
    const char* pszLock;
    HRESULT hrRead;
    HRESULT hrBegin;  // a transaction of its own must open (read) the file before it can write
};

class RegistryLockTest : public RegistryTransactionTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(RegistryLockTest, ALockedDatabaseFailsClearlyAndGetsNothingWritten) {
    zplat::RegistryStore store;
    ASSERT_EQ(S_OK, store.Open());
    ASSERT_EQ(S_OK, store.SetValue("Existing", "", "before"));
    RawConnection other(registryFile);
    ASSERT_EQ(SQLITE_OK, other.Execute(GetParam().pszLock));

    EXPECT_EQ(REGDB_E_WRITEREGDB, store.SetValue("CLSID\\{A}", "", "class"));
    EXPECT_EQ(RegistryFailure::Busy, LastRegistryError().failure);
    EXPECT_NE(std::string::npos, LastRegistryError().text.find("locked")) << LastRegistryError().text;
    EXPECT_EQ(REGDB_E_WRITEREGDB, store.DeleteTree("Existing"));
    EXPECT_EQ(RegistryFailure::Busy, LastRegistryError().failure);
    RegistryTransaction transaction;
    EXPECT_EQ(GetParam().hrBegin, transaction.Begin());
    EXPECT_EQ(RegistryFailure::Busy, LastRegistryError().failure);

    std::optional<std::string> text;
    EXPECT_EQ(GetParam().hrRead, store.GetValue("Existing", "", text));
    if (SUCCEEDED(GetParam().hrRead)) {
        EXPECT_EQ("before", text);
    } else {
        EXPECT_EQ(RegistryFailure::Busy, LastRegistryError().failure);
    }

    ASSERT_EQ(SQLITE_OK, other.Execute("COMMIT"));
    EXPECT_FALSE(Exists("CLSID"));
    EXPECT_EQ("before", Read("Existing", ""));
}

INSTANTIATE_TEST_SUITE_P(Locks, RegistryLockTest,
                         ::testing::Values(LockCase{"BEGIN IMMEDIATE", S_OK, REGDB_E_WRITEREGDB},
                                           LockCase{"BEGIN EXCLUSIVE", REGDB_E_READREGDB,
                                                    REGDB_E_READREGDB}));

TEST_F(RegistryTransactionTest, ACommitThatCannotFinishFailsAndLeavesNothing) {
    // A reader elsewhere in the middle of its own transaction keeps the commit from writing the
    // file; the commit gives up (at once, with no busy timeout) and says so.
    RawConnection reader(registryFile);
    ASSERT_EQ(SQLITE_OK, reader.Execute("BEGIN"));
    ASSERT_EQ("0", reader.QueryText("SELECT count(*) FROM keys"));
    {
        RegistryTransaction transaction;
        ASSERT_EQ(S_OK, transaction.Begin());
        ASSERT_EQ(S_OK, transaction.Store().SetValue("CLSID\\{A}", "", "class"));
        EXPECT_EQ(REGDB_E_WRITEREGDB, transaction.Commit());
        EXPECT_EQ(RegistryFailure::Busy, LastRegistryError().failure);
    }
    ASSERT_EQ(SQLITE_OK, reader.Execute("COMMIT"));
    EXPECT_FALSE(Exists("CLSID"));
}

}  // namespace
}  // namespace registry_test
