// Class registration through the platform's calls, with the built module's handle for its path
// and strings: a property page's keys, ProgIDs that are refused, and what unregistration takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/DataManagerIds.h"
#include "platform/com/GuidText.h"
#include "platform/com/OleRegistration.h"
#include "tests/registration/RegistrationFixture.h"

namespace registration_test {
namespace {

constexpr char kModulePath[] = ZARN_MODULE_PATH;
constexpr CLSID kPageClass = {0x0badface, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x10}};
constexpr UINT kControlTypeName = 1;
constexpr UINT kPageTypeName = 2;
const std::string kPageKey = "CLSID\\" + zplat::GuidToString(kPageClass);

class ClassRegistration : public RegistrationTest {
protected:
    BOOL RegisterControl(LPCSTR lpszProgID, UINT idTypeName = kControlTypeName) {
        return AfxOleRegisterControlClass(module.Handle(), CLSID_ZARN_DataManager, lpszProgID, idTypeName, 1,
                                          afxRegApartmentThreading, 0x20191, LIBID_ZARN_DATAMANAGERLib, 2, 0);
    }

    LoadedModule module{kModulePath};
};

TEST_F(ClassRegistration, APropertyPageIsItsTypeNameAndItsModule) {
    struct PageCase {
        int nRegFlags;
        std::vector<std::string> rows;
    };
    const PageCase kCases[] = {
        {afxRegApartmentThreading,
         {"key CLSID", "key " + kPageKey, "key " + kPageKey + "\\InprocServer32",
          "value " + kPageKey + " [] = ZARN_DataManager Property Page",
          "value " + kPageKey + "\\InprocServer32 [] = " + kModulePath,
          "value " + kPageKey + "\\InprocServer32 [ThreadingModel] = Apartment"}},
        {afxRegDefault,
         {"key CLSID", "key " + kPageKey, "key " + kPageKey + "\\InprocServer32",
          "value " + kPageKey + " [] = ZARN_DataManager Property Page",
          "value " + kPageKey + "\\InprocServer32 [] = " + kModulePath}},
    };
    for (const PageCase& page : kCases) {
        SCOPED_TRACE(page.nRegFlags);
        ASSERT_TRUE(
            AfxOleRegisterPropertyPageClass(module.Handle(), kPageClass, kPageTypeName, page.nRegFlags));
        EXPECT_EQ(Sorted(page.rows), Rows());
    }
    ASSERT_TRUE(AfxOleUnregisterClass(kPageClass, nullptr));
    EXPECT_EQ(std::vector<std::string>{"key CLSID"}, Rows());
}

// A ProgID is one key name with a period: anything else could name, and an unregistration
// remove, a key of the whole registry.
TEST_F(ClassRegistration, AProgIDThatCouldNameAnotherKeyIsRefused) {
    ASSERT_TRUE(RegisterControl("ZARNDATAMANAGER.ZARNDataManagerCtrl.1"));
    const std::vector<std::string> registered = Rows();
    for (const char* pszProgID : {"CLSID", "TypeLib", "", "1Zarn.Control", "Zarn\\Control.1",
                                  "Zarn Control.1", "Zarn.ProgIDOfFortyCharactersIsOneTooLong"}) {
        SCOPED_TRACE(pszProgID);
        EXPECT_FALSE(RegisterControl(pszProgID));
        EXPECT_FALSE(AfxOleUnregisterClass(CLSID_ZARN_DataManager, pszProgID));
        EXPECT_EQ(registered, Rows());
    }
}

TEST_F(ClassRegistration, AClassWithoutItsTypeNameOrModuleIsNotRegistered) {
    EXPECT_FALSE(RegisterControl("ZARNDATAMANAGER.ZARNDataManagerCtrl.1", 999));
    EXPECT_FALSE(AfxOleRegisterPropertyPageClass(module.Handle(), kPageClass, 999));
    EXPECT_FALSE(AfxOleRegisterPropertyPageClass(nullptr, kPageClass, kPageTypeName))
        << "the program is no module";
    EXPECT_TRUE(Rows().empty());
}

// Unregistration also takes the ProgID the class names, when that ProgID still names the class,
// so a ProgID changed between versions leaves nothing behind.
TEST_F(ClassRegistration, UnregisteringTakesTheProgIDTheClassNamesAndNoOther) {
    ASSERT_TRUE(RegisterControl("Zarn.EarlierName.1"));
    Write("Zarn.Other.1\\CLSID", "", zplat::GuidToString(kPageClass));
    ASSERT_TRUE(AfxOleUnregisterClass(CLSID_ZARN_DataManager, nullptr));
    const std::vector<std::string> kLeft = {
        "key CLSID", "key Zarn.Other.1", "key Zarn.Other.1\\CLSID",
        "value Zarn.Other.1\\CLSID [] = " + zplat::GuidToString(kPageClass)};
    EXPECT_EQ(Sorted(kLeft), Rows());
}

}  // namespace
}  // namespace registration_test
