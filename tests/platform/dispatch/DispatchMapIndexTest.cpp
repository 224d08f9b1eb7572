// Finding a dispatch map's entry by DISPID: the index a map builds for its small DISPIDs finds
// the same entry as searching the map and its bases does, for every DISPID.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/com/DispatchMap.h"
#include "tests/platform/dispatch/ProbeCtrl.h"

namespace {

TEST(DispatchMapIndex, FindsWhatTheSearchFindsForEveryDispid) {
    CProbeCtrl probe;
    CProbeDerivedCtrl derived;
    for (const zplat::DispatchMap* pMap : {probe.Map(), derived.Map()}) {
        // Below, inside and beyond the indexed DISPIDs (0 to 255), and the extremes.
        for (DISPID dispid = -600; dispid <= 600; ++dispid) {
            EXPECT_EQ(zplat::FindDispatchEntry(pMap, dispid), zplat::SearchDispatchEntry(pMap, dispid))
                << "DISPID " << dispid;
        }
        for (const DISPID dispid : {DISPID{INT32_MIN}, DISPID{INT32_MAX}, DISPID{0x60020000}}) {
            EXPECT_EQ(zplat::FindDispatchEntry(pMap, dispid), zplat::SearchDispatchEntry(pMap, dispid))
                << "DISPID " << dispid;
        }
    }
    EXPECT_EQ(zplat::FindDispatchEntry(nullptr, 1), nullptr);
}

TEST(DispatchMapIndex, TheMostDerivedMapAndItsFirstEntryWin) {
    CProbeDerivedCtrl derived;
    struct Case {
        DISPID dispid;
        const char* pszName;  // null: no method has the DISPID
    };
    const Case cases[] = {
        {3, "Quarter"},     // the derived map takes the base's DISPID over
        {8, "Twice"},       // given twice in one map: the first entry
        {1, "Store"},       // only in the base map
        {300, "Far"},       // in the base map and beyond the index
        {-552, "Nothing"},  // negative, never indexed
        {7, nullptr},       // inside the index, in no map
        {0, nullptr},      {301, nullptr},
    };
    for (const Case& c : cases) {
        const zplat::DispatchMapEntry* pEntry = zplat::FindDispatchEntry(derived.Map(), c.dispid);
        if (c.pszName == nullptr) {
            EXPECT_EQ(pEntry, nullptr) << "DISPID " << c.dispid;
            continue;
        }
        ASSERT_NE(pEntry, nullptr) << "DISPID " << c.dispid;
        EXPECT_EQ(std::string(pEntry->lpszName), c.pszName);
        EXPECT_EQ(pEntry->dispid, c.dispid);
    }
}

TEST(DispatchMapIndex, AMapIndexesOnlyItsOwnSmallDispids) {
    CProbeCtrl probe;
    CProbeDerivedCtrl derived;
    // The probe's largest indexable DISPID is 6 (300 and -552 are searched); the derived map's 8.
    EXPECT_EQ(probe.Map()->nIndexed, 7u);
    EXPECT_EQ(derived.Map()->nIndexed, 9u);
    EXPECT_EQ(derived.Map()->byDispid[1], nullptr);  // the base's Store is found by the search
}

}  // namespace
