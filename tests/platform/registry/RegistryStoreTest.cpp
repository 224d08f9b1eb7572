/*
 * Exercises the store's operations on keys and values: creating, reading, listing and deleting
 * them, and refusing bad names or a closed store. The fixture keeps one store open for the whole
 * test, and its helpers read through that connection, while the inherited Read and Exists open a
 * connection of their own and so see only what was committed. Results follow one pattern: S_OK for
 * work done, S_FALSE when there was nothing to do or find, and a failure code for refused calls. A
 * missing value is the exception, reported as S_OK with an empty optional.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/com/detail/RegistryStore.h"
#include "tests/platform/registry/RegistryFixture.h"

namespace registry_test {
namespace {

using Names = std::vector<std::string>;

class RegistryStoreTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        ASSERT_EQ(S_OK, store.Open());
    }

    // SUCCEEDED also accepts S_FALSE, so a missing key looks like one without subkeys here; tests
    // that need the difference call EnumSubKeys themselves.
    Names SubKeys(std::string_view key) {
        Names names;
        EXPECT_TRUE(SUCCEEDED(store.EnumSubKeys(key, names)));
        return names;
    }
    // Expects S_OK even for a missing key or value; absence shows only as nullopt.
    std::optional<std::string> Get(std::string_view key, std::string_view name) {
        std::optional<std::string> text;
        EXPECT_EQ(S_OK, store.GetValue(key, name, text));
        return text;
    }

    // As a member of the derived class it is destroyed before the base removes the temporary
    // folder.
    zplat::RegistryStore store;
};

TEST_F(RegistryStoreTest, KeysAreFoundWithoutRegardToCaseAndKeepTheCaseFirstWritten) {
    EXPECT_EQ(S_OK, store.CreateKey("CLSID\\{ABCDEF}\\InprocServer32"));
    // S_FALSE says the key was already there; the spelling of this second call must not replace
    // the first, which the listings below confirm.
    EXPECT_EQ(S_FALSE, store.CreateKey("clsid\\{abcdef}\\INPROCSERVER32"));
    EXPECT_EQ(S_OK, store.CreateKey("clsid\\{abcdef}\\ProgID"));
    ASSERT_EQ(S_OK, store.SetValue("Clsid\\{AbcDef}", "", "Test object"));

    bool exists = false;
    EXPECT_EQ(S_OK, store.KeyExists("cLsId\\{ABCdef}\\inprocserver32", exists));
    EXPECT_TRUE(exists);
    EXPECT_EQ(Names{"CLSID"}, SubKeys(""));
    EXPECT_EQ(Names{"{ABCDEF}"}, SubKeys("clsid"));
    EXPECT_EQ((Names{"InprocServer32", "ProgID"}), SubKeys("CLSID\\{ABCDEF}"));
    EXPECT_EQ("Test object", Get("CLSID\\{ABCDEF}", ""));
}

TEST_F(RegistryStoreTest, ValuesAreNamedTextsOfTheirKey) {
    ASSERT_EQ(S_OK, store.SetValue("CLSID\\{A}\\InprocServer32", "", "/opt/zarn/module.ocx"));
    ASSERT_EQ(S_OK, store.SetValue("CLSID\\{A}\\InprocServer32", "ThreadingModel", "Apartment"));
    // The parents of a value's key are made with it, and have no values of their own.
    EXPECT_TRUE(Exists("CLSID\\{A}"));
    EXPECT_EQ(std::nullopt, Get("CLSID\\{A}", ""));

    EXPECT_EQ("/opt/zarn/module.ocx", Get("CLSID\\{A}\\InprocServer32", ""));
    EXPECT_EQ("Apartment", Get("clsid\\{a}\\inprocserver32", "THREADINGMODEL"));
    // Writes under a third spelling of the name: it has to replace "Apartment", not add a second
    // value beside it.
    ASSERT_EQ(S_OK, store.SetValue("CLSID\\{A}\\InprocServer32", "threadingmodel", "Both"));
    EXPECT_EQ("Both", Get("CLSID\\{A}\\InprocServer32", "ThreadingModel"));

    // Any text, the empty one, other scripts and zero characters included, comes back whole.
    const std::string texts[] = {"", "Générateur", std::string("a\0b", 3), std::string(5000, 'x')};
    // Each text overwrites the one before under the same name, so a leftover of the earlier text
    // would show too.
    for (const std::string& text : texts) {
        ASSERT_EQ(S_OK, store.SetValue("Texts", "value", text));
        EXPECT_EQ(text, Get("Texts", "value"));
    }

    // A missing value in an existing key and a missing key, on the next line, read the same.
    EXPECT_EQ(std::nullopt, Get("CLSID\\{A}\\InprocServer32", "Missing"));
    EXPECT_EQ(std::nullopt, Get("CLSID\\{B}", ""));
    // Another connection, as another process, finds them.
    EXPECT_EQ("Both", Read("CLSID\\{A}\\InprocServer32", "ThreadingModel"));
}

TEST_F(RegistryStoreTest, DeleteValueRemovesOneValue) {
    ASSERT_EQ(S_OK, store.SetValue("Key", "", "default"));
    ASSERT_EQ(S_OK, store.SetValue("Key", "Named", "named"));
    EXPECT_EQ(S_OK, store.DeleteValue("KEY", "NAMED"));
    // The value went with the call above, under another spelling, so nothing is left to delete.
    EXPECT_EQ(S_FALSE, store.DeleteValue("Key", "Named"));
    EXPECT_EQ(S_FALSE, store.DeleteValue("Missing", ""));
    EXPECT_EQ(std::nullopt, Get("Key", "Named"));
    EXPECT_EQ("default", Get("Key", ""));
    EXPECT_TRUE(Exists("Key"));
}

TEST_F(RegistryStoreTest, EnumSubKeysListsDirectChildrenOrderedWithoutRegardToCase) {
    // Plain byte order would list A, C2, b, c; ignoring case gives A, b, c, C2, with "c" ahead of
    // "C2" as its prefix. "Top\c" is never created directly, only as the parent of "deeper".
    for (const char* pszKey : {"Top\\b", "Top\\A", "Top\\c\\deeper", "Top\\C2", "Other"})
        ASSERT_EQ(S_OK, store.CreateKey(pszKey));
    EXPECT_EQ((Names{"A", "b", "c", "C2"}), SubKeys("top"));
    EXPECT_EQ((Names{"Other", "Top"}), SubKeys(""));
    EXPECT_EQ(Names{}, SubKeys("Top\\A"));

    // The stale entry shows that the list is cleared even when the key isn't found.
    Names names{"stale"};
    EXPECT_EQ(S_FALSE, store.EnumSubKeys("Missing", names));
    EXPECT_TRUE(names.empty());
}

TEST_F(RegistryStoreTest, DeleteTreeRemovesTheKeyAndEverythingBelowItButNoNeighbour) {
    ASSERT_EQ(S_OK, store.SetValue("CLSID\\{A}", "", "class"));
    ASSERT_EQ(S_OK, store.SetValue("CLSID\\{A}\\InprocServer32", "", "path"));
    ASSERT_EQ(S_OK, store.SetValue("CLSID\\{A}\\InprocServer32\\Deeper", "x", "y"));
    // Neighbours whose paths start like the key's, or sort right next to its subkeys; "_" and
    // "%" would match anything in a pattern.
    const char* kNeighbours[] = {"CLSID\\{A}2", "CLSID\\{A}[", "CLSID\\{A}]",
                                 "CLSID\\{A}a", "CLSID\\{A_",  "CLSID\\{%"};
    // '[' is 0x5B and ']' is 0x5D, on either side of the backslash, 0x5C. A delete by path range
    // that is one character too wide at either end would take one of them.
    for (const char* pszKey : kNeighbours) ASSERT_EQ(S_OK, store.SetValue(pszKey, "", "neighbour"));

    EXPECT_EQ(S_OK, store.DeleteTree("clsid\\{a}"));
    EXPECT_FALSE(Exists("CLSID\\{A}"));
    EXPECT_FALSE(Exists("CLSID\\{A}\\InprocServer32\\Deeper"));
    EXPECT_EQ(std::nullopt, Get("CLSID\\{A}\\InprocServer32", ""));
    for (const char* pszKey : kNeighbours) {
        SCOPED_TRACE(pszKey);
        EXPECT_EQ("neighbour", Get(pszKey, ""));
    }
    // A key made again under the old name starts empty.
    ASSERT_EQ(S_OK, store.CreateKey("CLSID\\{A}"));
    // Values or subkeys left behind by the delete would surface again under the new key.
    EXPECT_EQ(Names{}, SubKeys("CLSID\\{A}"));
    EXPECT_EQ(std::nullopt, Get("CLSID\\{A}", ""));

    EXPECT_EQ(S_FALSE, store.DeleteTree("CLSID\\{Missing}"));
    EXPECT_TRUE(Exists("CLSID"));
}

TEST_F(RegistryStoreTest, MalformedKeyPathsAndNamesAreRefusedAndWriteNothing) {
    const std::string_view kMalformedKeys[] = {
        "", "\\CLSID", "CLSID\\", "CLSID\\\\{A}", "\\", std::string_view("CL\0SID", 6)};
    // Covers an empty path, a separator at the start, at the end, doubled and alone, and a zero
    // character. That last one needs its explicit length of 6, or it would end at the zero and
    // become the valid key "CL".
    for (std::string_view key : kMalformedKeys) {
        SCOPED_TRACE(std::string(key));
        std::optional<std::string> text;
        EXPECT_EQ(E_INVALIDARG, store.CreateKey(key));
        EXPECT_EQ(zplat::RegistryFailure::BadName, zplat::LastRegistryError().failure);
        EXPECT_EQ(E_INVALIDARG, store.SetValue(key, "", "x"));
        EXPECT_EQ(E_INVALIDARG, store.GetValue(key, "", text));
        EXPECT_EQ(E_INVALIDARG, store.DeleteValue(key, ""));
        EXPECT_EQ(E_INVALIDARG, store.DeleteTree(key));
    }
    // A zero character is refused in a value's name, though a value's text may hold one.
    EXPECT_EQ(E_INVALIDARG, store.SetValue("Key", std::string_view("a\0b", 3), "x"));
    // The root must have no subkeys: "CLSID\" or "CLSID\\{A}" could otherwise have left a "CLSID"
    // behind before being refused.
    EXPECT_EQ(Names{}, SubKeys(""));
}

TEST_F(RegistryStoreTest, AStoreThatIsNotOpenRefusesEveryCall) {
    // A store of its own, since SetUp has already opened the fixture's.
    zplat::RegistryStore closed;
    std::optional<std::string> text;
    bool exists = true;
    EXPECT_EQ(E_UNEXPECTED, closed.SetValue("Key", "", "x"));
    EXPECT_EQ(zplat::RegistryFailure::NotOpen, zplat::LastRegistryError().failure);
    EXPECT_EQ(E_UNEXPECTED, closed.GetValue("Key", "", text));
    EXPECT_EQ(E_UNEXPECTED, closed.KeyExists("", exists));
}

}  // namespace
}  // namespace registry_test
