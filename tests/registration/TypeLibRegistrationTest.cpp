// Type library registration through the automation calls: which registered version and locale a
// lookup takes, what a load gives and keeps alive, and what unregistration removes.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "control/DataManagerIds.h"
#include "platform/com/GuidText.h"
#include "platform/com/TypeLibRegistration.h"
#include "tests/registration/RegistrationFixture.h"

namespace registration_test {
namespace {

namespace fs = std::filesystem;

constexpr char kModulePath[] = ZARN_MODULE_PATH;
constexpr char kProbePath[] = ZARN_FACTORY_PROBE_PATH;
// Key above every version of the library. Below it come version, locale and platform, as in
// TypeLib\{LIBID}\1.0\409\win64.
const std::string kLibrary = "TypeLib\\" + zplat::GuidToString(LIBID_ZARN_DATAMANAGERLib);

// Widens one char at a time with no decoding, so it is right for ASCII text only.
std::u16string Wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// RTLD_NOLOAD gives a handle only when the module is already in the process, and that handle
// counts as a reference. Without the dlclose the probe itself would keep the module loaded, and a
// later check would see it.
bool IsLoaded(const char* pszPath) {
    void* pHandle = dlopen(pszPath, RTLD_NOW | RTLD_NOLOAD);
    if (pHandle != nullptr) dlclose(pHandle);
    return pHandle != nullptr;
}

class TypeLibRegistration : public RegistrationTest {
protected:
    // A registration of the library's file for one version and locale, written by hand.
    void RegisterFile(const std::string& strVersion, const std::string& strLocale,
                      const std::string& strPath) {
        // The file is the default value of the win64 key, hence the empty value name. It need not
        // exist: the lookup tests store a label there, and the label that comes back tells which
        // registration was taken.
        Write(kLibrary + "\\" + strVersion + "\\" + strLocale + "\\win64", "", strPath);
    }
    // The file QueryPathOfRegTypeLib finds, or nothing when it finds none.
    std::optional<std::string> Query(WORD wMajor, WORD wMinor, LCID lcid) {
        BSTR bstrPath = nullptr;
        const HRESULT hr = QueryPathOfRegTypeLib(LIBID_ZARN_DATAMANAGERLib, wMajor, wMinor, lcid, &bstrPath);
        // Only "not registered" becomes an empty result. Another failure is recorded as a test
        // failure and the code runs on; a null BSTR has length 0 and would then give an empty
        // string.
        if (hr == TYPE_E_LIBNOTREGISTERED) return std::nullopt;
        EXPECT_EQ(S_OK, hr);
        std::string strPath;
        for (UINT i = 0; i < SysStringLen(bstrPath); ++i) strPath += static_cast<char>(bstrPath[i]);
        SysFreeString(bstrPath);
        return strPath;
    }
    // The module's library registered where it was built, as its registration does.
    void RegisterModulesLibrary() {
        // A failing ASSERT in this helper leaves only the helper, and the calling test goes on
        // without the registration.
        LoadedModule module(kModulePath);
        ASSERT_TRUE(AfxOleRegisterTypeLib(module.Handle(), LIBID_ZARN_DATAMANAGERLib));
    }
    std::vector<std::string> LibraryRows() {
        std::vector<std::string> rows = Rows();
        // Drops the keys whose path begins with CLSID, so that the expected lists need to name
        // only what stands under Interface and TypeLib.
        std::erase_if(rows, [](const std::string& strRow) { return strRow.find("key CLSID") == 0; });
        return rows;
    }
};

// The same major version, and of its minor versions the highest at least the one asked.
TEST_F(TypeLibRegistration, ALookupTakesTheSameMajorAndTheHighestMinorAtLeastTheOneAsked) {
    // Version parts are hexadecimal, so 1.a is minor version 10. Each registration carries its own
    // version as its path.
    for (const char* pszVersion : {"1.0", "1.2", "1.a", "2.0", "3.5"})
        RegisterFile(pszVersion, "0", pszVersion);
    struct Lookup {
        WORD wMajor;
        WORD wMinor;
        const char* pszFound;  // null: not registered
    };
    // Asked for 1.3, the lookup passes over 1.0 and 1.2 and takes 1.a, since 10 is at least 3;
    // asked for 1.11 it finds nothing. 2.1 finds nothing either, although 3.5 is registered,
    // because a higher major version does not stand in.
    const Lookup kLookups[] = {
        {1, 0, "1.a"}, {1, 3, "1.a"}, {1, 10, "1.a"},  {1, 11, nullptr}, {2, 0, "2.0"},   {2, 1, nullptr},
        {3, 0, "3.5"}, {3, 5, "3.5"}, {3, 6, nullptr}, {0, 0, nullptr},  {4, 0, nullptr},
    };
    for (const Lookup& lookup : kLookups) {
        SCOPED_TRACE(std::to_string(lookup.wMajor) + "." + std::to_string(lookup.wMinor));
        const std::optional<std::string> found = Query(lookup.wMajor, lookup.wMinor, 0);
        // A null expectation needs its own branch: comparing a null char pointer with a
        // std::string is undefined.
        if (lookup.pszFound == nullptr) {
            EXPECT_FALSE(found.has_value());
        } else {
            EXPECT_EQ(lookup.pszFound, found.value_or("(not found)"));
        }
    }
}

TEST_F(TypeLibRegistration, ALookupTakesTheLocaleThenItsLanguageThenNeutralThenTheLowest) {
    // Locale keys are hexadecimal without a prefix. The language is the low ten bits of the LCID:
    // 0x809 gives 9 and 0x407 gives 7, both registered here, while 0x411 gives 0x11, which is not,
    // and falls to neutral 0.
    for (const char* pszLocale : {"0", "9", "409", "40c", "7"}) RegisterFile("1.0", pszLocale, pszLocale);
    // 2.0 has no neutral entry and none for a bare language, so 0x411 gets as far as the last
    // rule. 40c is written before 409, so the answer 409 comes from the lower number and not from
    // the order of writing.
    RegisterFile("2.0", "40c", "2.0 40c");
    RegisterFile("2.0", "409", "2.0 409");
    struct Lookup {
        WORD wMajor;
        LCID lcid;
        const char* pszFound;
    };
    const Lookup kLookups[] = {
        {1, 0x409, "409"}, {1, 0x40C, "40c"}, {1, 0x809, "9"},       {1, 0x407, "7"},
        {1, 0x411, "0"},   {1, 0, "0"},       {2, 0x40C, "2.0 40c"}, {2, 0x411, "2.0 409"},
    };
    for (const Lookup& lookup : kLookups) {
        SCOPED_TRACE(lookup.lcid);
        EXPECT_EQ(lookup.pszFound, Query(lookup.wMajor, 0, lookup.lcid).value_or("(not found)"));
    }
}

TEST_F(TypeLibRegistration, ARegisteredLibraryLoadsFromItsFile) {
    RegisterModulesLibrary();
    ITypeLib* pLib = nullptr;
    ASSERT_EQ(S_OK, LoadRegTypeLib(LIBID_ZARN_DATAMANAGERLib, 1, 0, 0x409, &pLib));
    TLIBATTR* pAttr = nullptr;
    ASSERT_EQ(S_OK, pLib->GetLibAttr(&pAttr));
    EXPECT_EQ(LIBID_ZARN_DATAMANAGERLib, pAttr->guid);
    EXPECT_EQ(0x409U, pAttr->lcid);
    pLib->ReleaseTLibAttr(pAttr);
    // A count of 0 shows that neither the load nor the attribute calls left a reference behind.
    EXPECT_EQ(0U, pLib->Release());

    // The module's own version is not the library's.
    pLib = reinterpret_cast<ITypeLib*>(1);
    // The pointer holds a non-null dummy before the call, so the null checked next must have been
    // written by the failing call.
    EXPECT_EQ(TYPE_E_LIBNOTREGISTERED, LoadRegTypeLib(LIBID_ZARN_DATAMANAGERLib, 2, 0, 0x409, &pLib));
    EXPECT_EQ(nullptr, pLib);
    // A registration whose file has gone.
    RegisterFile("1.1", "409", (folder / "gone.OCX").string());
    // A request for 1.0 now resolves to 1.1, the highest minor version, whose file is missing. The
    // load fails there and does not fall back to the 1.0 registration, whose file still exists.
    EXPECT_EQ(TYPE_E_CANTLOADLIBRARY, LoadRegTypeLib(LIBID_ZARN_DATAMANAGERLib, 1, 0, 0x409, &pLib));
    EXPECT_EQ(nullptr, pLib);
    EXPECT_EQ(E_INVALIDARG, LoadRegTypeLib(LIBID_ZARN_DATAMANAGERLib, 1, 0, 0x409, nullptr));
}

// Nothing registered, and no registry file at all: the lookup makes none.
TEST_F(TypeLibRegistration, ALookupWithoutARegistryFindsNothingAndMakesNone) {
    ITypeLib* pLib = nullptr;
    EXPECT_EQ(TYPE_E_LIBNOTREGISTERED, LoadRegTypeLib(LIBID_ZARN_DATAMANAGERLib, 1, 0, 0, &pLib));
    // A lookup must not create the registry file as a side effect of opening it.
    EXPECT_FALSE(fs::exists(registryFile));
}

TEST_F(TypeLibRegistration, OnlyAModuleWithATypeLibraryResourceLoadsAsALibrary) {
    const fs::path text = folder / "not-a-module.OCX";
    registry_test::WriteBytes(text, "plain text");
    struct Refused {
        const char* pszName;
        std::u16string path;
        HRESULT hrExpected;
    };
    const Refused kRefused[] = {
        {"a missing file", Wide((folder / "missing.OCX").string()), TYPE_E_CANTLOADLIBRARY},
        {"a text file", Wide(text.string()), TYPE_E_CANTLOADLIBRARY},
        {"a module without a library", Wide(kProbePath), TYPE_E_CANTLOADLIBRARY},
        {"an empty path", u"", E_INVALIDARG},
    };
    for (const Refused& refused : kRefused) {
        SCOPED_TRACE(refused.pszName);
        ITypeLib* pLib = reinterpret_cast<ITypeLib*>(1);
        EXPECT_EQ(refused.hrExpected, LoadTypeLib(refused.path.c_str(), &pLib));
        EXPECT_EQ(nullptr, pLib);
    }
    // The probe is a real module that can be opened, so it is the refused entry that would show a
    // handle left open.
    EXPECT_FALSE(IsLoaded(kProbePath)) << "a refused module is given back";
    ITypeLib* pLib = nullptr;
    EXPECT_EQ(E_INVALIDARG, LoadTypeLib(nullptr, &pLib));
    EXPECT_EQ(E_INVALIDARG, LoadTypeLib(Wide(kModulePath).c_str(), nullptr));
}

// The library reads the module's static tables, so it holds the module until the last of its
// references and its type infos' is gone.
TEST_F(TypeLibRegistration, ALoadedLibraryKeepsItsModuleLoaded) {
    // The checks below mean something only if nothing else in this process holds the module yet.
    ASSERT_FALSE(IsLoaded(kModulePath));
    ITypeLib* pLib = nullptr;
    ASSERT_EQ(S_OK, LoadTypeLib(Wide(kModulePath).c_str(), &pLib));
    EXPECT_TRUE(IsLoaded(kModulePath));
    ITypeInfo* pInfo = nullptr;
    ASSERT_EQ(S_OK, pLib->GetTypeInfoOfGuid(IID_DZARN_DataManager, &pInfo));
    // From here the type info is the only reference left, and it alone must keep the module in
    // memory.
    pLib->Release();
    EXPECT_TRUE(IsLoaded(kModulePath));

    BSTR bstrName = nullptr;
    ASSERT_EQ(S_OK, pInfo->GetDocumentation(MEMBERID_NIL, &bstrName, nullptr, nullptr, nullptr));
    EXPECT_EQ(std::u16string(u"_DZARN_DataManager"), std::u16string(bstrName));
    SysFreeString(bstrName);
    pInfo->Release();
    EXPECT_FALSE(IsLoaded(kModulePath));
}

// UnRegisterTypeLib removes exactly the version and locale it names.
TEST_F(TypeLibRegistration, UnRegisterTypeLibRemovesTheVersionAndLocaleNamed) {
    RegisterModulesLibrary();
    RegisterFile("1.0", "40c", kModulePath);
    const std::vector<std::string> registered = LibraryRows();

    EXPECT_EQ(TYPE_E_LIBNOTREGISTERED, UnRegisterTypeLib(LIBID_ZARN_DATAMANAGERLib, 2, 0, 0x409, SYS_WIN64));
    // Version and locale match, but only a win64 entry exists, so asking for the 32-bit platform
    // finds nothing to remove.
    EXPECT_EQ(TYPE_E_LIBNOTREGISTERED, UnRegisterTypeLib(LIBID_ZARN_DATAMANAGERLib, 1, 0, 0x409, SYS_WIN32));
    EXPECT_EQ(registered, LibraryRows());

    // One locale of two: the version and its interfaces stay for the other.
    ASSERT_EQ(S_OK, UnRegisterTypeLib(LIBID_ZARN_DATAMANAGERLib, 1, 0, 0x409, SYS_WIN64));
    // 0x409 is gone, and neither language 9 nor neutral 0 is registered, so the lookup reaches the
    // lowest locale left, 40c. It was registered with the same file, hence the same path.
    EXPECT_EQ(std::optional<std::string>(kModulePath), Query(1, 0, 0x409));
    EXPECT_TRUE(Exists("Interface\\" + zplat::GuidToString(IID_DZARN_DataManager)));

    // With the last locale go the version, the LIBID key and the interfaces. The two root keys
    // stay, empty.
    ASSERT_EQ(S_OK, UnRegisterTypeLib(LIBID_ZARN_DATAMANAGERLib, 1, 0, 0x40C, SYS_WIN64));
    const std::vector<std::string> kEmpty = {"key Interface", "key TypeLib"};
    EXPECT_EQ(Sorted(kEmpty), LibraryRows());
}

// The module registers its classes under 2.0 and its library under the library's own 1.0: its
// unregistration by 2.0 must still remove the library, and every other version of its LIBID.
TEST_F(TypeLibRegistration, AfxOleUnregisterTypeLibRemovesTheLibraryWhateverItsVersion) {
    RegisterModulesLibrary();
    RegisterFile("3.1", "0", kModulePath);
    // An interface that belongs to another library; it must survive the removal below.
    const std::string strOtherInterface = "Interface\\{0BADFACE-0000-4000-8000-000000000003}";
    Write(strOtherInterface + "\\TypeLib", "", "{0BADFACE-0000-4000-8000-000000000004}");
    const std::vector<std::string> registered = LibraryRows();

    {
        registry_test::RawConnection other(registryFile);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, so the unregistration cannot write
        // and must report failure. The lock is given back before the rows are compared, and they
        // must all still be there: a failed removal takes nothing away.
        ASSERT_EQ(SQLITE_OK, other.Execute("BEGIN IMMEDIATE"));
        EXPECT_FALSE(AfxOleUnregisterTypeLib(LIBID_ZARN_DATAMANAGERLib, 2, 0, 0));
        ASSERT_EQ(SQLITE_OK, other.Execute("ROLLBACK"));
    }
    EXPECT_EQ(registered, LibraryRows());

    EXPECT_TRUE(AfxOleUnregisterTypeLib(LIBID_ZARN_DATAMANAGERLib, 2, 0, 0));
    // The empty brackets in the value row stand for the default value, which has no name.
    const std::vector<std::string> kLeft = {
        "key Interface", "key " + strOtherInterface, "key " + strOtherInterface + "\\TypeLib", "key TypeLib",
        "value " + strOtherInterface + "\\TypeLib [] = {0BADFACE-0000-4000-8000-000000000004}"};
    EXPECT_EQ(Sorted(kLeft), LibraryRows());
    // Nothing left to remove is no failure.
    EXPECT_TRUE(AfxOleUnregisterTypeLib(LIBID_ZARN_DATAMANAGERLib, 2, 0, 0));
}

TEST_F(TypeLibRegistration, AfxOleRegisterTypeLibRegistersOnlyTheLibraryNamed) {
    LoadedModule module(kModulePath);
    const GUID kOtherLibrary = {0x0badface, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x05}};
    // The module does have a type library, but its LIBID is not the one asked for, so nothing may
    // be registered.
    EXPECT_FALSE(AfxOleRegisterTypeLib(module.Handle(), kOtherLibrary));
    EXPECT_FALSE(AfxOleRegisterTypeLib(nullptr, LIBID_ZARN_DATAMANAGERLib)) << "the program is no library";
    EXPECT_FALSE(AfxOleRegisterTypeLib(module.Handle(), LIBID_ZARN_DATAMANAGERLib, "missing.tlb"));
    // Rows is used unfiltered here: the three refusals must leave no row of any kind.
    EXPECT_TRUE(Rows().empty());

    // With no file name the module's own library is registered, and the last argument becomes the
    // HELPDIR value.
    ASSERT_TRUE(AfxOleRegisterTypeLib(module.Handle(), LIBID_ZARN_DATAMANAGERLib, nullptr, "/srv/help"));
    EXPECT_EQ(std::optional<std::string>("/srv/help"), Read(kLibrary + "\\1.0\\HELPDIR", ""));
    EXPECT_EQ(std::optional<std::string>("2"), Read(kLibrary + "\\1.0\\FLAGS", ""));
}

}  // namespace
}  // namespace registration_test
