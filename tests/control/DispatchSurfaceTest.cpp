// The dispatch surface: the dispatch map that serves calls and the type library that describes
// them to hosts say the same thing, method by method.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "control/CZARN_DataManagerCtrl.h"
#include "control/DataManagerIds.h"
#include "control/DataManagerTypeLib.h"

namespace zarn::test {
namespace {

// Compares two descriptions of the same methods: the dispatch map, reached through this subclass,
// and the type library model. One test walks the primary interface and looks up each method's map
// entry by its DISPID; the other walks all the library's types and checks that values carrying
// addresses are wide enough.
class SurfaceCtrl : public CZARN_DataManagerCtrl {
public:
    const zplat::DispatchMap* Map() const { return GetDispatchMap(); }
};

// Keeps one byte of each UTF-16 unit, which is enough for plain ASCII names only.
std::string Narrow(std::u16string_view text) {
    return std::string(text.begin(), text.end());
}

// A parameter code of a dispatch map as the type it stands for.
VARTYPE TypeOfCode(char cCode) {
    const auto n = static_cast<unsigned char>(cCode);
    // Bit 0x40 marks a parameter passed by reference and the low six bits give its type: 0x43
    // becomes VT_BYREF | VT_I4, while a plain 3 stays VT_I4.
    return (n & 0x40) != 0 ? static_cast<VARTYPE>(VT_BYREF | (n & 0x3F)) : static_cast<VARTYPE>(n);
}

TEST(DispatchSurface, TheMapAndTheTypeLibraryAgreeOnEveryMethod) {
    SurfaceCtrl ctrl;
    const zplat::TypeLibModel& library = DataManagerTypeLib();
    const zplat::TypeModel* pInterface = nullptr;
    for (const zplat::TypeModel& type : library.types)
        if (type.guid == IID_DZARN_DataManager) pInterface = &type;
    ASSERT_NE(pInterface, nullptr);
    ASSERT_EQ(pInterface->functions.size(), 19u);

    std::set<DISPID> seen;
    // Advances only for methods other than the about box, because the conditional below evaluates
    // just the branch it takes; with the about box among the 19, the others must run from 1 to 18.
    DISPID nExpected = 1;
    for (const zplat::TypeFunction& function : pInterface->functions) {
        const std::string strName = Narrow(function.name);
        SCOPED_TRACE(strName);
        // DISPIDs run from 1 in the interface's order, the about box last.
        EXPECT_EQ(function.dispid, strName == "AboutBox" ? DISPID_ABOUTBOX : nExpected++);
        EXPECT_TRUE(seen.insert(function.dispid).second);
        const zplat::DispatchMapEntry* pEntry = zplat::FindDispatchEntry(ctrl.Map(), function.dispid);
        ASSERT_NE(pEntry, nullptr);
        EXPECT_EQ(pEntry->lpszName, strName);
        // A method without a result is VT_VOID in the type library but VT_EMPTY in the dispatch
        // map.
        const VARTYPE vtResult =
            function.vtResult == VT_VOID ? static_cast<VARTYPE>(VT_EMPTY) : function.vtResult;
        EXPECT_EQ(pEntry->vtResult, vtResult);
        // Must stop the method's check on a mismatch, since the loop indexes lpszParams by the
        // library's parameter count.
        ASSERT_EQ(pEntry->nParams, function.params.size());
        for (std::size_t i = 0; i < function.params.size(); ++i) {
            EXPECT_EQ(TypeOfCode(pEntry->lpszParams[i]), function.params[i].vt)
                << Narrow(function.params[i].name);
            EXPECT_EQ(function.params[i].name.substr(0, 2), u"a_");
        }
    }
}

TEST(DispatchSurface, AddressesArePointerSized) {
    // Parameters are matched by name, so a new one that carries an address is checked only once it
    // is listed here, and a method returning one only once it is in the next set.
    const std::set<std::string> addresses = {"a_lValueTab", "a_lVarTab", "a_pOleWndEx", "a_lControlPtr"};
    const std::set<std::string> addressResults = {"GetGroup", "GetOnAirData", "GetOnAirDataEx"};
    for (const zplat::TypeModel& type : DataManagerTypeLib().types) {
        for (const zplat::TypeFunction& function : type.functions) {
            if (addressResults.count(Narrow(function.name)) != 0) {
                EXPECT_EQ(function.vtResult, VT_I8);
            }
            for (const zplat::TypeParam& param : function.params) {
                if (addresses.count(Narrow(param.name)) != 0) {
                    EXPECT_EQ(param.vt, VT_I8) << Narrow(param.name);
                }
            }
        }
    }
    static_assert(sizeof(LONG_PTR) == sizeof(void*));
}

}  // namespace
}  // namespace zarn::test
