/*
 * Takes class creation from the registry to a live object: a test writes the keys of a class, asks
 * the run-time for the object by CLSID or ProgID, and checks results, reference counts and whether
 * the module is still mapped. That last state belongs to the whole process, so ComRuntimeTest
 * looks for a leftover module before each test and drops unused ones after it, which works once
 * the test has released its objects. A counter raised by the module itself tells a fresh load from
 * a reused one. CreationFailureTest runs a table of failing requests over the same helpers, and
 * the last test covers the per-thread initialisation count without the registry.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/ComRuntime.h"
#include "platform/com/GuidText.h"
#include "platform/com/ModuleLoading.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/detail/RegistryStore.h"
#include "tests/platform/registry/RegistryFixture.h"
#include "tests/platform/registry/TestModuleClasses.h"

namespace {
// Atomic because the load may happen on any of the worker threads in the threading test.
std::atomic<int> g_nModuleLoads{0};
}  // namespace

// The test module calls this each time the loader brings it in.
extern "C" void RegistryTestModuleLoaded() {
    // Nothing sets the count back, so a test reads it first and compares the difference.
    ++g_nModuleLoads;
}

namespace registry_test {
namespace {

// Both macros must expand to string literals, since they initialise char arrays.
constexpr char kModule[] = ZARN_REGISTRY_TEST_MODULE;
constexpr char kNoExportModule[] = ZARN_REGISTRY_NO_EXPORT_MODULE;
constexpr char kProgID[] = "ZarnTest.RegistryObject.1";
// The test module does not make this class, so it serves both as an unregistered class and, once
// registered for that module, as one the module refuses.
constexpr CLSID kUnknownClass = {
    0x5A52A0FF, 0x7C3E, 0x4D21, {0x9B, 0x0A, 0x31, 0x6E, 0x52, 0x47, 0x01, 0xFF}};

// With RTLD_NOLOAD, dlopen gives a handle only for a module that is already resident. That handle
// is a counted reference, so without the dlclose the check itself would keep the module loaded.
bool IsLoaded(const std::string& path) {
    void* pHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (pHandle != nullptr) dlclose(pHandle);
    return pHandle != nullptr;
}

// Each char becomes one UTF-16 unit with no decoding, so this is right for ASCII text only.
std::u16string Wide(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

class ComRuntimeTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running; load counts and unload checks
        // would mean nothing with the module already mapped.
        ASSERT_FALSE(IsLoaded(kModule)) << "an earlier test left the module loaded";
    }
    void TearDown() override {
        // A module outlives its last object until this call, so only after it does a module that
        // is still mapped point to an unreleased object or reference.
        CoFreeUnusedLibraries();
        EXPECT_FALSE(IsLoaded(kModule)) << "a reference on the module was left behind";
    }

    // The keys a registration writes for an in-process class, written by hand.
    void Register(const CLSID& clsid, const std::string& strModule, const std::string& strProgID = kProgID) {
        const std::string strClass = "CLSID\\" + zplat::GuidToString(clsid);
        // The values become visible together at Commit. A failed ASSERT returns from this function
        // only: the commit is skipped, but the calling test goes on.
        zplat::RegistryTransaction transaction;
        ASSERT_EQ(S_OK, transaction.Begin());
        zplat::RegistryStore& store = transaction.Store();
        ASSERT_EQ(S_OK, store.SetValue(strClass, "", "Registry test object"));
        // The path is stored as given, without a check, which lets the failure cases register
        // empty or missing files.
        ASSERT_EQ(S_OK, store.SetValue(strClass + "\\InprocServer32", "", strModule));
        ASSERT_EQ(S_OK, store.SetValue(strClass + "\\InprocServer32", "ThreadingModel", "Apartment"));
        // The two directions need separate entries: ProgID under the class leads from CLSID to
        // name, and CLSID under the ProgID key leads from name to class.
        ASSERT_EQ(S_OK, store.SetValue(strClass + "\\ProgID", "", strProgID));
        ASSERT_EQ(S_OK, store.SetValue(strProgID, "", "Registry test object"));
        ASSERT_EQ(S_OK, store.SetValue(strProgID + "\\CLSID", "", zplat::GuidToString(clsid)));
        ASSERT_EQ(S_OK, transaction.Commit());
    }

    // The caller owns one reference and must release it before the module can unload. A failed
    // creation is recorded and gives null, so callers test the pointer before using it.
    IRegistryTestObject* Create() {
        IRegistryTestObject* pObject = nullptr;
        // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used
        // in a function that returns a pointer.
        EXPECT_EQ(S_OK, CoCreateInstance(CLSID_RegistryTestObject, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IRegistryTestObject, reinterpret_cast<void**>(&pObject)));
        return pObject;
    }
};

TEST_F(ComRuntimeTest, AHostCreatesTheObjectByProgIDThroughTheRegistry) {
    Register(CLSID_RegistryTestObject, kModule);

    CLSID clsid{};
    ASSERT_EQ(S_OK, CLSIDFromProgID(Wide(kProgID).c_str(), &clsid));
    EXPECT_EQ(CLSID_RegistryTestObject, clsid);
    IUnknown* pUnknown = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown,
                                     reinterpret_cast<void**>(&pUnknown)));
    ASSERT_NE(nullptr, pUnknown);
    IRegistryTestObject* pObject = nullptr;
    ASSERT_EQ(S_OK, pUnknown->QueryInterface(IID_IRegistryTestObject, reinterpret_cast<void**>(&pObject)));
    EXPECT_EQ(1, pObject->LiveObjects());
    // Both pointers hold a reference on one object, which is why LiveObjects was 1: this Release
    // leaves 1, the next leaves 0.
    EXPECT_EQ(1u, pObject->Release());
    EXPECT_EQ(0u, pUnknown->Release());

    // The module stays until the host asks for unused ones to go.
    EXPECT_TRUE(IsLoaded(kModule));
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsLoaded(kModule));
}

TEST_F(ComRuntimeTest, ProgIDsAndClassesMapBothWays) {
    Register(CLSID_RegistryTestObject, kModule);
    LPOLESTR pszProgID = nullptr;
    ASSERT_EQ(S_OK, ProgIDFromCLSID(CLSID_RegistryTestObject, &pszProgID));
    EXPECT_EQ(Wide(kProgID), std::u16string(pszProgID));
    // The text comes from the task allocator and is the caller's to free, once the comparison has
    // made its copy.
    CoTaskMemFree(pszProgID);
    // Registry keys are found without regard to case, ProgIDs with them.
    CLSID clsid{};
    EXPECT_EQ(S_OK, CLSIDFromProgID(u"zarntest.registryobject.1", &clsid));
    EXPECT_EQ(CLSID_RegistryTestObject, clsid);

    // A junk start value shows that failure clears the result; starting from null could not tell
    // cleared from untouched.
    pszProgID = reinterpret_cast<LPOLESTR>(1);
    EXPECT_EQ(REGDB_E_CLASSNOTREG, ProgIDFromCLSID(kUnknownClass, &pszProgID));
    EXPECT_EQ(nullptr, pszProgID);
    EXPECT_EQ(E_INVALIDARG, ProgIDFromCLSID(CLSID_RegistryTestObject, nullptr));
}

TEST_F(ComRuntimeTest, ProgIDsThatNameNoClassAreRefused) {
    Register(CLSID_RegistryTestObject, kModule);
    // Each key isolates one reason. Broken.1 has a CLSID that does not parse, NoClass.1 has none,
    // and Outer\Inner holds a valid one, so only the backslash in the name can get it refused.
    Write("Broken.1\\CLSID", "", "{not a class}");
    Write("Outer\\Inner\\CLSID", "", zplat::GuidToString(CLSID_RegistryTestObject));
    Write("NoClass.1", "", "a ProgID key without its CLSID");
    // The last name is the registered ProgID plus one non-ASCII character: a conversion that
    // dropped the character would find the class.
    const std::u16string kRefused[] = {u"Unknown.ProgID.1", u"",          u"Broken.1",
                                       u"Outer\\Inner",     u"NoClass.1", u"ZarnTest.RegistryObject.1\u00E9"};
    for (const std::u16string& progID : kRefused) {
        SCOPED_TRACE(std::string(progID.begin(), progID.end()));
        // Starts as the registered class, so a refusal that left the result alone would be
        // noticed.
        CLSID clsid = CLSID_RegistryTestObject;
        EXPECT_EQ(CO_E_CLASSSTRING, CLSIDFromProgID(progID.c_str(), &clsid));
        EXPECT_EQ(CLSID{}, clsid);
    }
    CLSID clsid{};
    EXPECT_EQ(E_INVALIDARG, CLSIDFromProgID(nullptr, &clsid));
    EXPECT_EQ(E_INVALIDARG, CLSIDFromProgID(u"ZarnTest.RegistryObject.1", nullptr));
}

TEST_F(ComRuntimeTest, AModuleIsLoadedOncePerProcess) {
    Register(CLSID_RegistryTestObject, kModule);
    const int nLoadsBefore = g_nModuleLoads.load();
    IRegistryTestObject* pFirst = Create();
    IRegistryTestObject* pSecond = Create();
    ASSERT_NE(nullptr, pFirst);
    ASSERT_NE(nullptr, pSecond);
    EXPECT_EQ(nLoadsBefore + 1, g_nModuleLoads.load());
    EXPECT_EQ(pFirst->ModuleMarker(), pSecond->ModuleMarker());
    // The count covers the module's objects and not the one asked, so either pointer reports 2.
    EXPECT_EQ(2, pSecond->LiveObjects());

    // A module with live objects says so and stays.
    CoFreeUnusedLibraries();
    EXPECT_TRUE(IsLoaded(kModule));
    EXPECT_EQ(2, pFirst->LiveObjects());
    pFirst->Release();
    pSecond->Release();
    // One reference of the run-time's, given back once: the module goes.
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsLoaded(kModule));

    IRegistryTestObject* pAgain = Create();
    ASSERT_NE(nullptr, pAgain);
    // A module kept from before would have left the count at nLoadsBefore + 1; the second load
    // proves that it had really gone.
    EXPECT_EQ(nLoadsBefore + 2, g_nModuleLoads.load());
    pAgain->Release();
}

TEST_F(ComRuntimeTest, ThreadsCreatingAtOnceShareOneLoading) {
    Register(CLSID_RegistryTestObject, kModule);
    const int nLoadsBefore = g_nModuleLoads.load();
    std::atomic<int> nCreated{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            IUnknown* pObject = nullptr;
            if (CoCreateInstance(CLSID_RegistryTestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                 reinterpret_cast<void**>(&pObject)) == S_OK) {
                // Workers only count their successes; the total is checked on the test's own
                // thread after the joins.
                ++nCreated;
                pObject->Release();
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(8, nCreated.load());
    // Holds for any interleaving, because no thread unloads: even if one object is gone before the
    // next thread starts, the module stays mapped.
    EXPECT_EQ(nLoadsBefore + 1, g_nModuleLoads.load());
}

TEST_F(ComRuntimeTest, AModuleMovedAfterRegistrationIsNotFound) {
    // A private copy can be renamed without disturbing the module that the other tests load.
    const fs::path installed = folder / "installed.ocx";
    fs::copy_file(kModule, installed);
    Register(CLSID_RegistryTestObject, installed.string());
    IRegistryTestObject* pObject = Create();
    ASSERT_NE(nullptr, pObject);
    pObject->Release();
    // The copy has to be unloaded before the rename; a module still in memory could serve the
    // class without its file being opened.
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsLoaded(installed.string()));

    fs::rename(installed, folder / "moved.ocx");
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND),
              CoCreateInstance(CLSID_RegistryTestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &pv));
    EXPECT_EQ(nullptr, pv);
    EXPECT_NE(std::string::npos, zplat::LastLoadError().find(installed.string())) << zplat::LastLoadError();
}

// The using declarations make the helpers public, so that the free function and the lambdas of the
// table can call them.
class CreationFailureTest : public ComRuntimeTest {
public:
    using ComRuntimeTest::Register;
    using ComRuntimeTest::Write;
};

// Each case prepares the registry (and what it names) so that creation fails in one way.
struct FailureCase {
    const char* pszName;
    std::function<void(CreationFailureTest&, const fs::path& folder)> prepare;
    HRESULT hrExpected;
    // The defaults from here on describe an ordinary request, and a row spells out only what
    // differs. Initialisation is positional, so changing a late field means repeating those before
    // it, as the "none.db" row does.
    CLSID clsid = CLSID_RegistryTestObject;
    DWORD dwClsContext = CLSCTX_INPROC_SERVER;
    IID iid = IID_IUnknown;
    bool bAggregate = false;
    const char* pszRegistryFile = "registry.db";
};

void RegisterTestModule(CreationFailureTest& test, const fs::path&) {
    test.Register(CLSID_RegistryTestObject, kModule);
}

// The results follow how far creation gets: no usable registration gives REGDB_E_CLASSNOTREG, a
// file that will not load ERROR_MOD_NOT_FOUND, a module without the entry point CO_E_ERRORINDLL,
// and a module that loads but cannot satisfy the request a result such as
// CLASS_E_CLASSNOTAVAILABLE or E_NOINTERFACE.
const FailureCase kFailures[] = {
    {"not registered", [](CreationFailureTest&, const fs::path&) {}, REGDB_E_CLASSNOTREG},
    {"no registry file at all", [](CreationFailureTest&, const fs::path&) {}, REGDB_E_CLASSNOTREG,
     CLSID_RegistryTestObject, CLSCTX_INPROC_SERVER, IID_IUnknown, false, "none.db"},
    {"a class without a server",
     [](CreationFailureTest& test, const fs::path&) {
         test.Write("CLSID\\" + zplat::GuidToString(CLSID_RegistryTestObject), "", "no InprocServer32");
     },
     REGDB_E_CLASSNOTREG},
    {"an empty server path",
     [](CreationFailureTest& test, const fs::path&) { test.Register(CLSID_RegistryTestObject, ""); },
     REGDB_E_CLASSNOTREG},
    {"a registered path that does not exist",
     [](CreationFailureTest& test, const fs::path& folder) {
         test.Register(CLSID_RegistryTestObject, (folder / "gone.ocx").string());
     },
     HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)},
    {"a file that is no module",
     [](CreationFailureTest& test, const fs::path& folder) {
         // This file exists and can be read, yet the result is the same as for a missing one.
         WriteBytes(folder / "text.ocx", "not a module\n");
         test.Register(CLSID_RegistryTestObject, (folder / "text.ocx").string());
     },
     HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)},
    {"a module without DllGetClassObject",
     [](CreationFailureTest& test, const fs::path&) {
         test.Register(CLSID_RegistryTestObject, kNoExportModule);
     },
     CO_E_ERRORINDLL},
    {"a module registered for a class it does not make",
     [](CreationFailureTest& test, const fs::path&) { test.Register(kUnknownClass, kModule); },
     CLASS_E_CLASSNOTAVAILABLE, kUnknownClass},
    {"only an out-of-process server asked for", RegisterTestModule, REGDB_E_CLASSNOTREG,
     CLSID_RegistryTestObject, CLSCTX_LOCAL_SERVER},
    {"an interface the object lacks", RegisterTestModule, E_NOINTERFACE, CLSID_RegistryTestObject,
     CLSCTX_INPROC_SERVER, IID_IClassFactory},
    {"aggregation the class refuses", RegisterTestModule, CLASS_E_NOAGGREGATION, CLSID_RegistryTestObject,
     CLSCTX_INPROC_SERVER, IID_IUnknown, true},
    {"a registry file that is not a database",
     [](CreationFailureTest&, const fs::path& folder) {
         // The content matters: SQLite takes a file of zero length for an empty database, which
         // would not give a read error.
         WriteBytes(folder / "registry.db", std::string(4096, 'x'));
     },
     REGDB_E_READREGDB},
};

// An outer object for aggregation; the class refuses before it would call it.
class COuter final : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppvObject) override {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    // The object lives on the stack of the test, so the counts are constants and Release never
    // deletes.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

TEST_F(CreationFailureTest, EachFailureHasItsOwnResultAndLeavesNothingLoaded) {
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.pszName);
        std::error_code error;
        // Each row starts without a registry, so keys from an earlier row cannot help it. The
        // error_code form keeps a failed removal from throwing.
        fs::remove(registryFile, error);
        const fs::path file = folder / c.pszRegistryFile;
        // Comes before prepare, so that the keys are written to the same file that creation then
        // reads.
        setenv(zplat::kRegistrySetting, file.c_str(), 1);  // the fixture puts the setting back
        c.prepare(*this, folder);

        COuter outer;
        void* pv = reinterpret_cast<void*>(1);
        // COM lets an aggregated object be asked for IID_IUnknown only, which the aggregation row
        // does, so its refusal is about the outer object and not the interface.
        EXPECT_EQ(c.hrExpected,
                  CoCreateInstance(c.clsid, c.bAggregate ? &outer : nullptr, c.dwClsContext, c.iid, &pv));
        EXPECT_EQ(nullptr, pv);
        CoFreeUnusedLibraries();
        EXPECT_FALSE(IsLoaded(kModule));
        EXPECT_FALSE(IsLoaded(kNoExportModule));
        if (file != registryFile) {
            EXPECT_FALSE(fs::exists(file));  // reading makes no registry
        }
    }
    // The setting still names the last row's unreadable registry, so E_POINTER and not
    // REGDB_E_READREGDB shows that the null result pointer is caught first.
    EXPECT_EQ(E_POINTER, CoCreateInstance(CLSID_RegistryTestObject, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_IUnknown, nullptr));
    EXPECT_EQ(E_POINTER, CoGetClassObject(CLSID_RegistryTestObject, CLSCTX_INPROC_SERVER, nullptr,
                                          IID_IUnknown, nullptr));
}

TEST(ComInitialisationTest, CountsArePerThreadAndPaired) {
    EXPECT_EQ(S_OK, CoInitialize(nullptr));
    // The second call on a thread gives S_FALSE even with another concurrency model, where Windows
    // would answer RPC_E_CHANGED_MODE.
    EXPECT_EQ(S_FALSE, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    HRESULT hrOtherThread = E_FAIL;
    std::thread([&] {
        // S_OK although the first thread already stands at two: this thread's count starts at
        // zero.
        hrOtherThread = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        CoUninitialize();
    }).join();
    EXPECT_EQ(S_OK, hrOtherThread);
    // The count goes from 2 to 1 to 0, and the third call leaves it at 0, which the S_OK of the
    // next CoInitialize confirms.
    CoUninitialize();
    CoUninitialize();
    CoUninitialize();  // one too many changes nothing
    EXPECT_EQ(S_OK, CoInitialize(nullptr));
    CoUninitialize();
}

}  // namespace
}  // namespace registry_test
