// CMapStringToOb: exact byte keys including the empty one, iteration that visits every entry
// once, and a failed insertion that leaves the map as it was.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/AllocationFaults.h"
#include "platform/core/CMapStringToOb.h"
#include "platform/core/MemoryException.h"

namespace {

class CMapStringToObTest : public ::testing::Test {
protected:
    void SetUp() override { zplat::ResetAllocationFaults(); }
    void TearDown() override { zplat::ResetAllocationFaults(); }

    // Walks the map by position; every key with the values found under it.
    static std::multimap<std::string, CObject*> Entries(const CMapStringToOb& map) {
        std::multimap<std::string, CObject*> entries;
        for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
            CString key;
            CObject* value = nullptr;
            map.GetNextAssoc(pos, key, value);
            entries.emplace(std::string(key.View()), value);
        }
        return entries;
    }

    static CObject* Found(const CMapStringToOb& map, const char* key) {
        CObject* value = nullptr;
        return map.Lookup(key, value) ? value : nullptr;
    }

    CObject m_a, m_b, m_c;
};

TEST_F(CMapStringToObTest, EmptyAndNullKeysAreTheSameValidKey) {
    CMapStringToOb map;
    map.SetAt("", &m_a);
    EXPECT_EQ(Found(map, ""), &m_a);
    map.SetAt(nullptr, &m_b);
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_EQ(Found(map, nullptr), &m_b);
    EXPECT_TRUE(map.RemoveKey(nullptr));
    EXPECT_TRUE(map.IsEmpty());
}

TEST_F(CMapStringToObTest, KeysCompareExactly) {
    CMapStringToOb map;
    map.SetAt("Key", &m_a);
    map.SetAt("key", &m_b);
    map.SetAt("\xE9", &m_c);
    EXPECT_EQ(map.GetCount(), 3);
    struct Case {
        const char* key;
        CObject* expected;
    };
    const Case cases[] = {
        {"Key", &m_a},   {"key", &m_b},  {"KEY", nullptr},  {"Key ", nullptr},
        {"Ke", nullptr}, {"\xE9", &m_c}, {"\xC9", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(Found(map, c.key), c.expected) << c.key;
}

TEST_F(CMapStringToObTest, LookupOverloadsAndMisses) {
    CMapStringToOb map;
    map.SetAt("ab", &m_a);
    map.SetAt("null value", nullptr);
    CObject* value = &m_c;
    EXPECT_FALSE(map.Lookup("abc", value));
    EXPECT_EQ(value, &m_c);  // a miss leaves the value alone
    EXPECT_TRUE(map.Lookup(CString("ab"), value));
    EXPECT_EQ(value, &m_a);
    EXPECT_TRUE(map.Lookup(std::string_view("abc").substr(0, 2), value));
    EXPECT_EQ(value, &m_a);
    EXPECT_FALSE(map.Lookup(std::string_view("ab\0", 3), value));
    EXPECT_TRUE(map.Lookup("null value", value));
    EXPECT_EQ(value, nullptr);
}

TEST_F(CMapStringToObTest, SetAtReplacesAndRemoveKeyReports) {
    CMapStringToOb map;
    map.SetAt("k", &m_a);
    map.SetAt("k", &m_b);
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_EQ(Found(map, "k"), &m_b);
    EXPECT_FALSE(map.RemoveKey("other"));
    EXPECT_TRUE(map.RemoveKey("k"));
    EXPECT_FALSE(map.RemoveKey("k"));
    EXPECT_TRUE(map.IsEmpty());
}

TEST_F(CMapStringToObTest, IterationVisitsEveryEntryOnce) {
    CMapStringToOb map;
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    std::multimap<std::string, CObject*> expected;
    CObject* const values[] = {&m_a, &m_b, &m_c, nullptr};
    for (int i = 0; i < 100; ++i) {
        const std::string key =
            i == 0 ? std::string() : "key " + std::to_string(i) + " of a long enough name";
        map.SetAt(key.c_str(), values[i % 4]);
        expected.emplace(key, values[i % 4]);
    }
    EXPECT_EQ(Entries(map), expected);
}

TEST_F(CMapStringToObTest, PositionIsNullAfterTheLastEntry) {
    CMapStringToOb map;
    map.SetAt("only", &m_a);
    POSITION pos = map.GetStartPosition();
    ASSERT_NE(pos, nullptr);
    CString key;
    CObject* value = nullptr;
    map.GetNextAssoc(pos, key, value);
    EXPECT_EQ(pos, nullptr);
    EXPECT_STREQ(key, "only");
    EXPECT_EQ(value, &m_a);
    map.GetNextAssoc(pos, key, value);  // past the end: nothing happens
    EXPECT_STREQ(key, "only");
}

TEST_F(CMapStringToObTest, FailedInsertionLeavesTheMapUnchanged) {
    CMapStringToOb map;
    map.SetAt("kept", &m_a);
    zplat::FailAllocation(zplat::AllocSite::Collection);
    EXPECT_THROW(map.SetAt("new", &m_b), CMemoryException);
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_EQ(Found(map, "new"), nullptr);
    EXPECT_EQ(Found(map, "kept"), &m_a);
    map.SetAt("new", &m_b);  // the fault fired once
    EXPECT_EQ(Found(map, "new"), &m_b);
}

TEST_F(CMapStringToObTest, ReplacingAValueNeverFails) {
    CMapStringToOb map;
    map.SetAt("k", &m_a);
    zplat::FailAllocation(zplat::AllocSite::Collection);
    map.SetAt("k", &m_b);
    EXPECT_EQ(Found(map, "k"), &m_b);
    EXPECT_THROW(map.SetAt("other", &m_c), CMemoryException);  // still armed for a new key
}

// Removal in an open-addressed table moves later entries of a run: after removing every third
// key of many, each remaining key must still be found and each removed one must not, across
// growth of the table and with keys whose slots collide.
TEST_F(CMapStringToObTest, RemovingKeysKeepsEveryOtherKeyReachable) {
    CMapStringToOb map;
    constexpr int kKeys = 5000;
    auto keyOf = [](int i) {
        std::string strKey(1, 'K');
        strKey += std::to_string(i * 7919 % 100003);
        return strKey;
    };
    for (int i = 0; i < kKeys; ++i) map.SetAt(keyOf(i).c_str(), &m_a);
    for (int i = 0; i < kKeys; i += 3) EXPECT_TRUE(map.RemoveKey(keyOf(i).c_str()));
    EXPECT_FALSE(map.RemoveKey(keyOf(0).c_str()));
    for (int i = 0; i < kKeys; ++i)
        EXPECT_EQ(Found(map, keyOf(i).c_str()) != nullptr, i % 3 != 0) << keyOf(i);
    EXPECT_EQ(map.GetCount(), kKeys - (kKeys + 2) / 3);
    EXPECT_EQ(static_cast<INT_PTR>(Entries(map).size()), map.GetCount());
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(Found(map, keyOf(1).c_str()), nullptr);
}

// Removed keys leave their bytes behind until the map is emptied. Every key left must come back
// exactly, by look-up and by iteration.
TEST_F(CMapStringToObTest, KeysSurviveRepeatedRemovalAndReentry) {
    CMapStringToOb map;
    std::map<std::string, CObject*> expected;
    auto keyOf = [](int i) {
        return std::string(static_cast<std::size_t>(1 + i % 23), 'a' + i % 26) + std::to_string(i);
    };
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 3000; ++i) {
            const std::string key = keyOf(round * 1000 + i);
            map.SetAt(key.c_str(), i % 2 ? &m_a : &m_b);
            expected[key] = i % 2 ? &m_a : &m_b;
        }
        for (auto it = expected.begin(); it != expected.end();) {
            if (std::hash<std::string>{}(it->first) % 4 != 0) {
                EXPECT_TRUE(map.RemoveKey(it->first.c_str()));
                it = expected.erase(it);
            } else {
                ++it;
            }
        }
    }
    ASSERT_EQ(map.GetCount(), static_cast<INT_PTR>(expected.size()));
    const auto entries = Entries(map);
    EXPECT_EQ((std::map<std::string, CObject*>(entries.begin(), entries.end())), expected);
    for (const auto& [key, value] : expected) EXPECT_EQ(Found(map, key.c_str()), value) << key;
}

// The CString form of operator[] and the prefetch hint (which only pays, and only acts, in a
// large map) must find and enter exactly what the text form does.
TEST_F(CMapStringToObTest, CStringKeysAndPrefetchAgreeWithTextKeys) {
    CMapStringToOb map;
    constexpr int kKeys = 40000;  // enough for the index to pass the size from which prefetching acts
    bool bPrefetched = false;
    for (int i = 0; i < kKeys; ++i) {
        const CString key((std::string(1, 'N') += std::to_string(i)).c_str());
        bPrefetched = map.Prefetch(key) || bPrefetched;
        CObject*& rValue = map[key];
        EXPECT_EQ(rValue, nullptr);
        rValue = i % 2 ? &m_a : &m_b;
    }
    EXPECT_TRUE(bPrefetched);
    EXPECT_EQ(map.GetCount(), kKeys);
    for (int i = 0; i < kKeys; i += 97) {
        const CString key((std::string(1, 'N') += std::to_string(i)).c_str());
        EXPECT_TRUE(map.Prefetch(key));
        EXPECT_EQ(map[key], i % 2 ? &m_a : &m_b);
        EXPECT_EQ(Found(map, key.GetString()), i % 2 ? &m_a : &m_b);
    }
    EXPECT_EQ(map.GetCount(), kKeys);  // finding entered nothing
    EXPECT_FALSE(CMapStringToOb().Prefetch(CString("N1")));
}

// A reserved map and one given its hash find and enter exactly what the plain forms do, however
// the reservation compares with what is entered afterwards.
TEST_F(CMapStringToObTest, ReservedMapsAndHashedFormsAgreeWithPlainOnes) {
    auto keyOf = [](int i) { return std::string("Var_") + std::to_string(i * 131 % 10007); };
    for (const std::size_t nReserved :
         {std::size_t{0}, std::size_t{10}, std::size_t{1000}, std::size_t{5000}}) {
        CMapStringToOb map;
        map.SetAt("before", &m_c);
        map.Reserve(nReserved);
        map.Reserve(1);  // smaller than what is held: nothing changes
        for (int i = 0; i < 1000; ++i) {
            const std::string key = keyOf(i);
            CObject*& rValue = map.ValueOf(key, zplat::HashKey(key));
            EXPECT_EQ(rValue, nullptr);
            rValue = i % 2 ? &m_a : &m_b;
        }
        EXPECT_EQ(map.GetCount(), 1001) << nReserved;
        EXPECT_EQ(Found(map, "before"), &m_c);
        for (int i = 0; i < 1000; ++i) {
            const std::string key = keyOf(i);
            CObject* pValue = nullptr;
            ASSERT_TRUE(map.Lookup(key, zplat::HashKey(key), pValue)) << key;
            EXPECT_EQ(pValue, i % 2 ? &m_a : &m_b);
            EXPECT_EQ(Found(map, key.c_str()), pValue);
        }
        CObject* pValue = &m_a;
        EXPECT_FALSE(map.Lookup("absent", zplat::HashKey("absent"), pValue));
        EXPECT_EQ(pValue, &m_a);
        EXPECT_EQ(static_cast<INT_PTR>(Entries(map).size()), map.GetCount());
    }
    CMapStringToOb empty;
    empty.Reserve(100);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(Found(empty, ""), nullptr);
    EXPECT_EQ(empty.GetStartPosition(), nullptr);
}

// A look-up compares keys a word at a time: keys of every length up to 40 that differ from a
// stored one in a single byte, anywhere, in length alone, or only above 0x7F, are absent.
TEST_F(CMapStringToObTest, KeysDifferingInOneByteAnywhereAreToldApart) {
    CMapStringToOb map;
    auto storedOf = [](std::size_t n) {
        std::string key;
        for (std::size_t i = 0; i < n; ++i) key += static_cast<char>("Ab\xE9_7zQ\x80"[i % 8]);
        return key;
    };
    for (std::size_t n = 0; n <= 40; ++n) map.SetAt(storedOf(n).c_str(), &m_a);
    for (std::size_t n = 0; n <= 40; ++n) {
        const std::string key = storedOf(n);
        EXPECT_EQ(Found(map, key.c_str()), &m_a) << n;
        for (std::size_t i = 0; i < n; ++i) {
            for (const char chFlip : {'\x01', '\x80', '\x20'}) {
                std::string other = key;
                other[i] = static_cast<char>(other[i] ^ chFlip);
                CObject* pValue = nullptr;
                EXPECT_FALSE(map.Lookup(std::string_view(other), pValue)) << n << " at " << i;
            }
        }
        CObject* pValue = nullptr;
        EXPECT_FALSE(map.Lookup(std::string_view(key + '\0'), pValue)) << n;
    }
}

// Small maps filled to their limit, so that probes run into the index's last slots and round to
// its first: every key held is found there and every other one is not.
TEST_F(CMapStringToObTest, ProbesThatRunPastTheIndexsEndFindWhatTheyShould) {
    for (int nSeed = 0; nSeed < 300; ++nSeed) {
        CMapStringToOb map;
        auto keyOf = [nSeed](int i) { return "S" + std::to_string(nSeed) + "_" + std::to_string(i); };
        constexpr int kHeld = 10;  // two thirds of the first index's 16 slots
        for (int i = 0; i < kHeld; ++i) map.SetAt(keyOf(i).c_str(), i % 2 ? &m_a : &m_b);
        for (int i = 0; i < kHeld; ++i)
            EXPECT_EQ(Found(map, keyOf(i).c_str()), i % 2 ? &m_a : &m_b) << keyOf(i);
        for (int i = kHeld; i < 3 * kHeld; ++i) EXPECT_EQ(Found(map, keyOf(i).c_str()), nullptr) << keyOf(i);
        EXPECT_TRUE(map.RemoveKey(keyOf(nSeed % kHeld).c_str()));
        for (int i = 0; i < kHeld; ++i)
            EXPECT_EQ(Found(map, keyOf(i).c_str()) != nullptr, i != nSeed % kHeld) << keyOf(i);
    }
}

}  // namespace

namespace {

// The map's own copy of a key, as ValueOf gives it, is the key followed by a zero byte, and stays
// where it is while the map grows, other keys come and go, and the last entry moves into a
// removed one's place; once the map is emptied it is filled again from nothing.
TEST_F(CMapStringToObTest, StoredKeysAreZeroTerminatedAndNeverMove) {
    CMapStringToOb map;
    std::vector<std::pair<std::string, const char*>> stored;
    auto enter = [&](const std::string& key) {
        const char* pszStored = nullptr;
        CObject*& rValue = map.ValueOf(key, zplat::HashKey(key), pszStored);
        EXPECT_EQ(rValue, nullptr) << key.size();
        rValue = &m_a;
        stored.emplace_back(key, pszStored);
    };
    auto expectStoredKeysWhole = [&] {
        for (const auto& [key, pszStored] : stored) {
            ASSERT_EQ(std::string_view(pszStored, key.size() + 1),
                      std::string_view(key.c_str(), key.size() + 1));
            const char* pszAgain = nullptr;
            EXPECT_EQ(map.ValueOf(key, zplat::HashKey(key), pszAgain), &m_a);
            EXPECT_EQ(pszAgain, pszStored);  // found, not entered again
        }
    };
    for (int nRound = 0; nRound < 2; ++nRound) {
        // The empty key, lengths around the block's quarter (from which a key gets a block of its
        // own) and a whole block, then keys of 1 000 bytes until several blocks are full.
        for (const std::size_t nLength : {0, 1, 8, 16383, 16384, 65535, 65536, 65537})
            enter(std::string(nLength, static_cast<char>('a' + nLength % 26)));
        for (int i = 0; i < 200; ++i) enter(std::to_string(i) + std::string(1000, 'k'));
        expectStoredKeysWhole();
        // Growth of the index and the entries, removals of other keys (the last entry moves).
        std::vector<std::string> others;
        for (int i = 0; i < 20000; ++i) others.push_back("other" + std::to_string(i));
        for (const std::string& key : others) map.SetAt(key.c_str(), &m_b);
        for (std::size_t i = 0; i < others.size(); i += 2) EXPECT_TRUE(map.RemoveKey(others[i].c_str()));
        expectStoredKeysWhole();
        // Emptied key by key: the next round fills the map from nothing.
        for (std::size_t i = 1; i < others.size(); i += 2) EXPECT_TRUE(map.RemoveKey(others[i].c_str()));
        for (const auto& entry : stored) EXPECT_TRUE(map.RemoveKey(entry.first.c_str()));
        EXPECT_TRUE(map.IsEmpty());
        EXPECT_EQ(map.GetStartPosition(), nullptr);
        stored.clear();
    }
}

// The first entry block and the first key block are reached without the lists of blocks: a map
// whose first key is long (a key block of its own comes first) or empty (no key block at all),
// filled past the first entry block and past the first key block, emptied and filled again,
// must find every key, give its stored bytes, and walk the keys in the order they came.
TEST_F(CMapStringToObTest, KeysInAndBeyondTheFirstBlocksAreFoundAfterAnyFirstKey) {
    for (const std::size_t nFirstLength : {0, 1, 16384, 65536, 70000}) {
        CMapStringToOb map;
        for (int nRound = 0; nRound < 2; ++nRound) {
            std::vector<std::string> keys{std::string(nFirstLength, 'F')};
            for (int i = 0; i < 5000; ++i)
                keys.push_back("Key_" + std::to_string(i) + std::string(i % 17, 'x'));
            std::vector<const char*> stored;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                const char* pszStored = nullptr;
                map.ValueOf(keys[i], zplat::HashKey(keys[i]), pszStored) = (i % 2 ? &m_a : &m_b);
                stored.push_back(pszStored);
            }
            for (std::size_t i = 0; i < keys.size(); ++i) {
                ASSERT_EQ(Found(map, keys[i].c_str()), i % 2 ? &m_a : &m_b) << nFirstLength << " " << i;
                const char* pszAgain = nullptr;
                map.ValueOf(keys[i], zplat::HashKey(keys[i]), pszAgain);
                EXPECT_EQ(pszAgain, stored[i]);
                EXPECT_EQ(std::string_view(pszAgain, keys[i].size() + 1),
                          std::string_view(keys[i].c_str(), keys[i].size() + 1));
            }
            std::size_t nAt = 0;
            for (POSITION pos = map.GetStartPosition(); pos != nullptr; ++nAt) {
                CString key;
                CObject* value = nullptr;
                map.GetNextAssoc(pos, key, value);
                ASSERT_LT(nAt, keys.size());
                EXPECT_EQ(key.View(), keys[nAt]);
            }
            EXPECT_EQ(nAt, keys.size());
            // The first key's removal moves the last one, from beyond the first entry block, into its place.
            EXPECT_TRUE(map.RemoveKey(keys.front().c_str()));
            POSITION pos = map.GetStartPosition();
            CString firstNow;
            CObject* value = nullptr;
            map.GetNextAssoc(pos, firstNow, value);
            EXPECT_EQ(firstNow.View(), keys.back());
            EXPECT_EQ(Found(map, keys.back().c_str()), value);
            map.RemoveAll();
            EXPECT_EQ(Found(map, keys[1].c_str()), nullptr);
        }
    }
}

}  // namespace
