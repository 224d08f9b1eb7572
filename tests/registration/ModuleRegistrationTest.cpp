// The built module's self-registration through its exports, as a registration tool calls them:
// the keys it writes, their removal, registering again, a moved module, and what a registry that
// refuses or locks its writes leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "control/DataManagerIds.h"
#include "platform/com/GuidText.h"
#include "platform/com/OleObject.h"
#include "platform/com/TaskMemory.h"
#include "tests/registration/RegistrationFixture.h"

namespace registration_test {
namespace {

namespace fs = std::filesystem;

constexpr char kModulePath[] = ZARN_MODULE_PATH;
constexpr char kControlProgID[] = "ZARNDATAMANAGER.ZARNDataManagerCtrl.1";

const std::string kControl = zplat::GuidToString(CLSID_ZARN_DataManager);
const std::string kPage = zplat::GuidToString(CLSID_ZARN_DataManagerPropPage);
const std::string kLibrary = zplat::GuidToString(LIBID_ZARN_DATAMANAGERLib);
const std::string kDispatch = zplat::GuidToString(IID_DZARN_DataManager);
const std::string kEvents = zplat::GuidToString(IID_DZARN_DataManagerEvents);

// What a registration of the module at strPath writes: the control, its property page (by its
// CLSID alone) and the type library, beside the top-level keys.
std::vector<std::string> ModuleRegistrationRows(const std::string& strPath) {
    const std::string strClass = "CLSID\\" + kControl;
    const std::string strPageClass = "CLSID\\" + kPage;
    const std::string strLib = "TypeLib\\" + kLibrary + "\\1.0";
    const std::string strProxy = "{00020420-0000-0000-C000-000000000046}";
    std::vector<std::string> rows = {
        "key CLSID",
        "key Interface",
        "key TypeLib",
        "key " + strClass,
        "value " + strClass + " [] = ZARN_DataManager Control",
        "key " + strClass + "\\InprocServer32",
        "value " + strClass + "\\InprocServer32 [] = " + strPath,
        "value " + strClass + "\\InprocServer32 [ThreadingModel] = Apartment",
        "key " + strClass + "\\ProgID",
        "value " + strClass + "\\ProgID [] = " + kControlProgID,
        "key " + strClass + "\\Control",
        "key " + strClass + "\\MiscStatus",
        "value " + strClass + "\\MiscStatus [] = 0",
        "key " + strClass + "\\MiscStatus\\1",
        "value " + strClass + "\\MiscStatus\\1 [] = 131473",
        "key " + strClass + "\\ToolboxBitmap32",
        "value " + strClass + "\\ToolboxBitmap32 [] = " + strPath + ", 1",
        "key " + strClass + "\\TypeLib",
        "value " + strClass + "\\TypeLib [] = " + kLibrary,
        "key " + strClass + "\\Version",
        "value " + strClass + "\\Version [] = 2.0",
        std::string("key ") + kControlProgID,
        std::string("value ") + kControlProgID + " [] = ZARN_DataManager Control",
        std::string("key ") + kControlProgID + "\\CLSID",
        std::string("value ") + kControlProgID + "\\CLSID [] = " + kControl,
        "key TypeLib\\" + kLibrary,
        "key " + strLib,
        "value " + strLib + " [] = ZARN_DataManager ActiveX Control module",
        "key " + strLib + "\\409",
        "key " + strLib + "\\409\\win64",
        "value " + strLib + "\\409\\win64 [] = " + strPath,
        "key " + strLib + "\\FLAGS",
        "value " + strLib + "\\FLAGS [] = 2",
        "key " + strLib + "\\HELPDIR",
        "value " + strLib + "\\HELPDIR [] = " + fs::path(strPath).parent_path().string(),
        "key " + strPageClass,
        "value " + strPageClass + " [] = ZARN_DataManager Property Page",
        "key " + strPageClass + "\\InprocServer32",
        "value " + strPageClass + "\\InprocServer32 [] = " + strPath,
        "value " + strPageClass + "\\InprocServer32 [ThreadingModel] = Apartment",
    };
    for (const auto& [strIid, strName] :
         {std::pair{kDispatch, "_DZARN_DataManager"}, std::pair{kEvents, "_DZARN_DataManagerEvents"}}) {
        const std::string strKey = "Interface\\" + strIid;
        for (const std::string& strRow :
             {"key " + strKey, "value " + strKey + " [] = " + strName, "key " + strKey + "\\ProxyStubClsid32",
              "value " + strKey + "\\ProxyStubClsid32 [] = " + strProxy, "key " + strKey + "\\TypeLib",
              "value " + strKey + "\\TypeLib [] = " + kLibrary,
              "value " + strKey + "\\TypeLib [Version] = 1.0"}) {
            rows.push_back(strRow);
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The rows of the classes: the control's and the page's keys and the ProgID.
std::vector<std::string> ClassRows(std::vector<std::string> rows) {
    std::erase_if(rows, [](const std::string& strRow) {
        return strRow.find("CLSID\\{") == std::string::npos &&
               strRow.find(kControlProgID) == std::string::npos;
    });
    return rows;
}

const std::vector<std::string> kTopLevelKeys = {"key CLSID", "key Interface", "key TypeLib"};

class ModuleRegistration : public RegistrationTest {};

TEST_F(ModuleRegistration, RegisteringWritesEveryKeyAHostExpects) {
    LoadedModule module(kModulePath);
    ASSERT_EQ(S_OK, module.Register());
    EXPECT_EQ(ModuleRegistrationRows(kModulePath), Rows());
}

TEST_F(ModuleRegistration, UnregisteringRemovesEveryKey) {
    LoadedModule module(kModulePath);
    ASSERT_EQ(S_OK, module.Register());
    ASSERT_EQ(S_OK, module.Unregister());
    EXPECT_EQ(kTopLevelKeys, Rows());
    // Nothing registered is nothing to remove.
    EXPECT_EQ(S_OK, module.Unregister());
    EXPECT_EQ(kTopLevelKeys, Rows());
}

// A registration writes exactly its keys, whatever an earlier one left: nothing doubles, nothing
// stale stays.
TEST_F(ModuleRegistration, RegisteringAgainGivesTheSameKeys) {
    LoadedModule module(kModulePath);
    ASSERT_EQ(S_OK, module.Register());
    const std::vector<std::string> first = Rows();
    ASSERT_EQ(S_OK, module.Register());
    EXPECT_EQ(first, Rows());

    Write("CLSID\\" + kControl + "\\InprocServer32", "ThreadingModel", "Free");
    Write("CLSID\\" + kControl + "\\Insertable", "", "");
    ASSERT_EQ(S_OK, module.Register());
    EXPECT_EQ(first, Rows());
}

TEST_F(ModuleRegistration, AHostCreatesTheRegisteredControlByItsProgID) {
    {
        LoadedModule module(kModulePath);
        ASSERT_EQ(S_OK, module.Register());
    }
    CLSID clsid{};
    ASSERT_EQ(S_OK, CLSIDFromProgID(u"ZARNDATAMANAGER.ZARNDataManagerCtrl.1", &clsid));
    EXPECT_EQ(CLSID_ZARN_DataManager, clsid);
    IOleObject* pObject = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                     reinterpret_cast<void**>(&pObject)));
    // The type name comes from the resources of the module that made the control.
    LPOLESTR pszType = nullptr;
    ASSERT_EQ(S_OK, pObject->GetUserType(USERCLASSTYPE_FULL, &pszType));
    EXPECT_EQ(std::u16string(u"ZARN_DataManager Control"), std::u16string(pszType));
    CoTaskMemFree(pszType);
    EXPECT_EQ(0U, pObject->Release());
}

// The registry names the module's file: a module moved after its registration is not found until
// it registers again from its new place. It is moved as an install moves, with the libraries it
// finds through its run path, one folder up.
TEST_F(ModuleRegistration, AMovedModuleIsFoundOnlyAfterItRegistersFromItsNewPlace) {
    const fs::path first = folder / "first" / "zarn" / "ZARN_DataManager.OCX";
    const fs::path moved = folder / "moved" / "zarn" / "ZARN_DataManager.OCX";
    fs::create_directories(first.parent_path());
    fs::copy_file(kModulePath, first);
    for (const char* pszLibrary : {ZARN_OUTSIDE_LIBRARY, ZARN_PLATFORM_LIBRARY})
        fs::create_symlink(pszLibrary, folder / "first" / fs::path(pszLibrary).filename());
    {
        LoadedModule module(first.string());
        ASSERT_EQ(S_OK, module.Register());
    }
    fs::rename(folder / "first", folder / "moved");

    IUnknown* pControl = nullptr;
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND),
              CoCreateInstance(CLSID_ZARN_DataManager, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&pControl)));
    EXPECT_EQ(nullptr, pControl);

    {
        LoadedModule module(moved.string());
        ASSERT_EQ(S_OK, module.Register());
    }
    EXPECT_EQ(ModuleRegistrationRows(moved.string()), Rows());
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ZARN_DataManager, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                     reinterpret_cast<void**>(&pControl)));
    EXPECT_EQ(0U, pControl->Release());
}

// How the registry fails a step, set up by another connection to its file.
enum class Refusal {
    TypeLibWrites,  // triggers refuse every write and delete under TypeLib\ .
    ClassWrites,    // the same under CLSID\ .
    WriteLock,      // another connection holds the write lock (BEGIN IMMEDIATE)
    CommitBlocked,  // another connection is reading inside its transaction: a commit cannot finish
};

struct FailureCase {
    const char* pszName;
    bool bRegister;          // DllRegisterServer, else DllUnregisterServer
    bool bRegisteredBefore;  // the module was registered before the refusal
    Refusal refusal;
    HRESULT hrExpected;
    bool bEverythingAsBefore;  // else only the classes' rows are as before
};

void PrintTo(const FailureCase& failure, std::ostream* pOut) {
    *pOut << failure.pszName;
}

class RegistrationFailure : public RegistrationTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RegistrationFailure, LeavesTheClassesAsTheyWere) {
    const FailureCase& failure = GetParam();
    LoadedModule module(kModulePath);
    MakeRegistry();
    if (failure.bRegisteredBefore) {
        ASSERT_EQ(S_OK, module.Register());
        // A value a new class step would replace: still there proves the class step never ran.
        Write("CLSID\\" + kControl + "\\InprocServer32", "", "/an/earlier/place/ZARN_DataManager.OCX");
    }
    const std::vector<std::string> before = Rows();

    registry_test::RawConnection other(registryFile);
    switch (failure.refusal) {
        case Refusal::TypeLibWrites:
            ASSERT_EQ(SQLITE_OK, other.Execute(RefuseWritesUnder("TypeLib").c_str()));
            break;
        case Refusal::ClassWrites:
            ASSERT_EQ(SQLITE_OK, other.Execute(RefuseWritesUnder("CLSID").c_str()));
            break;
        case Refusal::WriteLock:
            ASSERT_EQ(SQLITE_OK, other.Execute("BEGIN IMMEDIATE"));
            break;
        case Refusal::CommitBlocked:
            ASSERT_EQ(SQLITE_OK, other.Execute("BEGIN"));
            ASSERT_TRUE(other.QueryText("SELECT value FROM registry_info LIMIT 1").has_value());
            break;
    }
    zplat::ClearLastRegistryError();
    EXPECT_EQ(failure.hrExpected, failure.bRegister ? module.Register() : module.Unregister());
    // The registry's own reason outlives the export's result: nothing after the failing call
    // replaces it.
    const zplat::RegistryFailure expectedReason =
        failure.refusal == Refusal::TypeLibWrites || failure.refusal == Refusal::ClassWrites
            ? zplat::RegistryFailure::Rejected
            : zplat::RegistryFailure::Busy;
    EXPECT_EQ(expectedReason, zplat::LastRegistryError().failure) << zplat::LastRegistryError().text;
    EXPECT_NE(std::string::npos, zplat::LastRegistryError().text.find(registryFile.string()));
    if (failure.refusal == Refusal::WriteLock || failure.refusal == Refusal::CommitBlocked) {
        ASSERT_EQ(SQLITE_OK, other.Execute("ROLLBACK"));
    }

    if (failure.bEverythingAsBefore) {
        EXPECT_EQ(before, Rows());
    } else {
        EXPECT_EQ(ClassRows(before), ClassRows(Rows()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RegistrationFailure,
    ::testing::Values(
        FailureCase{"RegisterWithTheLibraryRefused", true, false, Refusal::TypeLibWrites, SELFREG_E_TYPELIB,
                    true},
        FailureCase{"RegisterAgainWithTheLibraryRefused", true, true, Refusal::TypeLibWrites,
                    SELFREG_E_TYPELIB, true},
        FailureCase{"UnregisterWithTheLibraryRefused", false, true, Refusal::TypeLibWrites, SELFREG_E_TYPELIB,
                    true},
        // The library step is done when the class step fails; the classes stay as they were.
        FailureCase{"RegisterWithTheClassesRefused", true, false, Refusal::ClassWrites, SELFREG_E_CLASS,
                    false},
        FailureCase{"UnregisterWithTheClassesRefused", false, true, Refusal::ClassWrites, SELFREG_E_CLASS,
                    false},
        // A registry locked by another connection fails the first step: nothing is written.
        FailureCase{"RegisterWhileLocked", true, false, Refusal::WriteLock, SELFREG_E_TYPELIB, true},
        FailureCase{"RegisterAgainWhileLocked", true, true, Refusal::WriteLock, SELFREG_E_TYPELIB, true},
        FailureCase{"UnregisterWhileLocked", false, true, Refusal::WriteLock, SELFREG_E_TYPELIB, true},
        FailureCase{"RegisterWhileAnotherReads", true, false, Refusal::CommitBlocked, SELFREG_E_TYPELIB,
                    true}),
    [](const ::testing::TestParamInfo<FailureCase>& testInfo) {
        return std::string(testInfo.param.pszName);
    });

}  // namespace
}  // namespace registration_test
