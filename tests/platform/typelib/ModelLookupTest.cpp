// The lookups a control's IDispatch answers from the same model: case-blind names over ASCII and
// the Windows-1252 letters, functions by DISPID and name, parameters by name.
#include <gtest/gtest.h>

#include "tests/platform/typelib/ProbeLibrary.h"

namespace zplat::test {
namespace {

// Each case runs with its arguments in both orders, so folding applied to only one side is caught.
// U+00FF against U+0178, for instance, must match whichever comes first.
TEST(ModelLookup, NamesCompareCaseBlindOverAsciiAndWindows1252Letters) {
    struct Case {
        std::u16string_view a;
        std::u16string_view b;
        bool bEqual;
    };
    const Case cases[] = {
        {u"GetValue", u"getvalue", true},
        {u"GetValue", u"GETVALUE", true},
        {u"GetValue", u"GetValues", false},
        {u"", u"", true},
        {u"a_1", u"A_1", true},
        {u"@[`{", u"@[`{", true},
        {u"@", u"`", false},  // neighbours of the letters stay apart
        {u"[", u"{", false},
        {u"\u00E9t\u00E9", u"\u00C9T\u00C9", true},  // e acute
        {u"\u00FE", u"\u00DE", true},                // thorn
        {u"\u00F7", u"\u00D7", false},               // division and multiplication signs
        {u"\u00FF", u"\u0178", true},                // y diaeresis
        {u"\u0161", u"\u0160", true},                // s caron
        {u"\u0153", u"\u0152", true},                // ligature oe
        {u"\u017E", u"\u017D", true},                // z caron
        {u"\u00DF", u"SS", false},                   // sharp s has no capital here
        {u"\u0101", u"\u0100", false},               // beyond the code page: exact only
    };
    // The printed names identify the failing case, since the table rows carry no label.
    for (const Case& c : cases) {
        EXPECT_EQ(c.bEqual, NamesEqualCaseBlind(c.a, c.b)) << testing::PrintToString(std::u16string(c.a));
        EXPECT_EQ(c.bEqual, NamesEqualCaseBlind(c.b, c.a)) << testing::PrintToString(std::u16string(c.b));
    }
}

TEST(ModelLookup, FunctionsByDispidAndByName) {
    const TypeModel& dispatch = kProbeTypes[kDispatchIndex];
    ASSERT_NE(nullptr, FindFunctionByDispid(dispatch, DISPID_ABOUTBOX));
    EXPECT_EQ(u"AboutBox", FindFunctionByDispid(dispatch, DISPID_ABOUTBOX)->name);
    // The address is compared, not the content: the lookup must return the model's own entry.
    // DISPID 6 sits at index 5, so a lookup that used the DISPID as an index would return Zähler
    // instead.
    EXPECT_EQ(&dispatch.functions[5], FindFunctionByDispid(dispatch, 6));
    EXPECT_EQ(nullptr, FindFunctionByDispid(dispatch, 0));
    // DISPID 1 exists in the dispatch type, but the event type has no functions, so the search
    // must stay within the type it is given.
    EXPECT_EQ(nullptr, FindFunctionByDispid(kProbeTypes[kEventsIndex], 1));

    EXPECT_EQ(&dispatch.functions[5], FindFunctionByName(dispatch, u"GETLOCATION"));
    // A name one letter short must not match as a prefix.
    EXPECT_EQ(nullptr, FindFunctionByName(dispatch, u"GetLocatio"));
    EXPECT_EQ(nullptr, FindFunctionByName(dispatch, u""));

    const TypeFunction& getLocation = dispatch.functions[5];
    // The result is the zero-based position in the parameter list, so 0 is a hit and -1 means not
    // found. The method's own name is not among its parameters.
    EXPECT_EQ(0, FindParamByName(getLocation, u"A_SZNAME"));
    EXPECT_EQ(2, FindParamByName(getLocation, u"a_pladr"));
    EXPECT_EQ(-1, FindParamByName(getLocation, u"GetLocation"));
}

TEST(ModelLookup, IdsOfNamesFromTheModelAgreeWithTheTypeInfo) {
    const TypeModel& dispatch = kProbeTypes[kDispatchIndex];
    OLECHAR szMethod[] = u"setvalue";
    OLECHAR szPos[] = u"A_SPOS";
    // This is a parameter of SetTable, not of SetValue, so it must stay unknown here.
    OLECHAR szOther[] = u"a_lTab";
    LPOLESTR names[] = {szMethod, szPos, szOther};
    DISPID ids[3] = {};
    // One unknown name fails the call, yet the other ids are still filled in. The two 2s differ in
    // meaning: the first is the DISPID of SetValue, the second the position of a_sPos among its
    // parameters.
    EXPECT_EQ(DISP_E_UNKNOWNNAME, GetIDsOfNamesFromModel(dispatch, names, 3, ids));
    EXPECT_EQ(2, ids[0]);
    EXPECT_EQ(2, ids[1]);
    EXPECT_EQ(DISPID_UNKNOWN, ids[2]);

    Ref<ITypeLib> lib;
    Ref<ITypeInfo> info;
    ASSERT_EQ(S_OK, CreateTypeLibFromModel(kProbeLibrary, lib.Out()));
    ASSERT_EQ(S_OK, lib->GetTypeInfo(kDispatchIndex, info.Out()));
    MEMBERID memids[3] = {};
    EXPECT_EQ(DISP_E_UNKNOWNNAME, info->GetIDsOfNames(names, 3, memids));
    EXPECT_EQ(std::vector<DISPID>(ids, ids + 3), std::vector<MEMBERID>(memids, memids + 3));
}

}  // namespace
}  // namespace zplat::test
