// The module's class objects as a host uses them: found by CLSID, making controls with exactly one
// reference, refusing aggregation, and the counts that tell whether the module may be unloaded.
// A second module (the factory probe) shows that each module's factories and counts are its own.
#include <gtest/gtest.h>

#include <string>

#include "control/DataManagerIds.h"
#include "platform/com/Dispatch.h"
#include "platform/com/OleObject.h"
#include "platform/com/Persist.h"
#include "platform/com/PropertyPages.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/TypeInfo.h"
#include "platform/core/AllocationFaults.h"
#include "tests/registration/FactoryProbe.h"
#include "tests/registration/RegistrationFixture.h"

namespace registration_test {
namespace {

constexpr char kModulePath[] = ZARN_MODULE_PATH;
constexpr char kProbePath[] = ZARN_FACTORY_PROBE_PATH;
constexpr CLSID kUnknownClass = {0x0badc1a5, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};
constexpr IID kUnknownInterface = {0x0badface, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x02}};

// An object that asks to aggregate the control.
class OuterUnknown final : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppvObject) override {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

class ClassFactory : public RegistrationTest {
protected:
    IClassFactory* Factory(const LoadedModule& owner, REFCLSID clsid) {
        IClassFactory* pFactory = nullptr;
        EXPECT_EQ(S_OK, owner.GetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&pFactory)));
        return pFactory;
    }

    LoadedModule module{kModulePath};
};

TEST_F(ClassFactory, OnlyTheModulesOwnClassesHaveClassObjects) {
    void* pObject = reinterpret_cast<void*>(1);
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, module.GetClassObject(kUnknownClass, IID_IClassFactory, &pObject));
    EXPECT_EQ(nullptr, pObject);
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, module.GetClassObject(CLSID_FactoryProbe, IID_IClassFactory,
                                                               reinterpret_cast<void**>(&pObject)));
    EXPECT_EQ(E_NOINTERFACE, module.GetClassObject(CLSID_ZARN_DataManager, IID_IDispatch, &pObject));
    EXPECT_EQ(nullptr, pObject);
    EXPECT_EQ(E_POINTER, module.GetClassObject(CLSID_ZARN_DataManager, IID_IClassFactory, nullptr));
    EXPECT_EQ(S_OK, module.CanUnloadNow());
}

struct CreationCase {
    const char* pszName;
    bool bAggregate;
    const IID* piid;
    HRESULT hrExpected;
};

TEST_F(ClassFactory, CreateInstanceGivesTheInterfaceOrNothing) {
    OuterUnknown outer;
    const CreationCase kCases[] = {
        {"IUnknown", false, &IID_IUnknown, S_OK},
        {"IDispatch", false, &IID_IDispatch, S_OK},
        {"the control's dispatch interface", false, &IID_DZARN_DataManager, S_OK},
        {"IOleObject", false, &IID_IOleObject, S_OK},
        {"IPersistStreamInit", false, &IID_IPersistStreamInit, S_OK},
        {"ISpecifyPropertyPages", false, &IID_ISpecifyPropertyPages, S_OK},
        {"an interface it has not", false, &kUnknownInterface, E_NOINTERFACE},
        {"aggregated", true, &IID_IUnknown, CLASS_E_NOAGGREGATION},
    };
    IClassFactory* pFactory = Factory(module, CLSID_ZARN_DataManager);
    ASSERT_NE(nullptr, pFactory);
    for (const CreationCase& creation : kCases) {
        SCOPED_TRACE(creation.pszName);
        IUnknown* pObject = reinterpret_cast<IUnknown*>(1);
        EXPECT_EQ(creation.hrExpected,
                  pFactory->CreateInstance(creation.bAggregate ? &outer : nullptr, *creation.piid,
                                           reinterpret_cast<void**>(&pObject)));
        if (FAILED(creation.hrExpected)) {
            EXPECT_EQ(nullptr, pObject);
            continue;
        }
        ASSERT_NE(nullptr, pObject);
        // Exactly one reference: the host's.
        EXPECT_EQ(2U, pObject->AddRef());
        EXPECT_EQ(1U, pObject->Release());
        EXPECT_EQ(0U, pObject->Release());
    }
    EXPECT_EQ(E_POINTER, pFactory->CreateInstance(nullptr, IID_IUnknown, nullptr));
    EXPECT_EQ(0U, pFactory->Release());
    // A refused interface freed the object it had made: nothing holds the module.
    EXPECT_EQ(S_OK, module.CanUnloadNow());
}

TEST_F(ClassFactory, OutOfMemoryIsAResultNotAnException) {
    IClassFactory* pFactory = Factory(module, CLSID_ZARN_DataManager);
    ASSERT_NE(nullptr, pFactory);
    zplat::FailAllocation(zplat::AllocSite::Object);
    IUnknown* pObject = nullptr;
    EXPECT_EQ(E_OUTOFMEMORY,
              pFactory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&pObject)));
    zplat::ResetAllocationFaults();
    EXPECT_EQ(nullptr, pObject);
    pFactory->Release();
    EXPECT_EQ(S_OK, module.CanUnloadNow());
}

TEST_F(ClassFactory, TheModuleStaysWhileAControlAServerLockOrAClassObjectIsHeld) {
    IClassFactory* pFactory = Factory(module, CLSID_ZARN_DataManager);
    ASSERT_NE(nullptr, pFactory);
    EXPECT_EQ(S_FALSE, module.CanUnloadNow()) << "a host holds the class object";

    IUnknown* pControl = nullptr;
    ASSERT_EQ(S_OK, pFactory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&pControl)));
    EXPECT_EQ(S_OK, pFactory->LockServer(TRUE));
    pFactory->Release();
    EXPECT_EQ(S_FALSE, module.CanUnloadNow()) << "a control and a lock";

    pControl->Release();
    EXPECT_EQ(S_FALSE, module.CanUnloadNow()) << "a lock";

    pFactory = Factory(module, CLSID_ZARN_DataManager);
    ASSERT_NE(nullptr, pFactory);
    EXPECT_EQ(S_OK, pFactory->LockServer(FALSE));
    // An unlock more than the locks is refused: it must not cancel what a live object holds.
    ASSERT_EQ(S_OK, pFactory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&pControl)));
    EXPECT_EQ(E_UNEXPECTED, pFactory->LockServer(FALSE));
    pFactory->Release();
    EXPECT_EQ(S_FALSE, module.CanUnloadNow()) << "a control";

    pControl->Release();
    EXPECT_EQ(S_OK, module.CanUnloadNow());
}

// The page is made inside its module: its caption comes from the module's resources, and the
// page holds the module until its last reference goes.
TEST_F(ClassFactory, ThePropertyPageIsMadeByItsFactoryInItsModule) {
    IClassFactory* pFactory = Factory(module, CLSID_ZARN_DataManagerPropPage);
    ASSERT_NE(nullptr, pFactory);
    IPropertyPage* pPage = nullptr;
    ASSERT_EQ(S_OK, pFactory->CreateInstance(nullptr, IID_IPropertyPage, reinterpret_cast<void**>(&pPage)));
    pFactory->Release();
    PROPPAGEINFO info{};
    info.cb = sizeof(info);
    ASSERT_EQ(S_OK, pPage->GetPageInfo(&info));
    ASSERT_NE(nullptr, info.pszTitle);
    EXPECT_EQ(std::u16string(u"General"), std::u16string(info.pszTitle));
    CoTaskMemFree(info.pszTitle);
    CoTaskMemFree(info.pszDocString);
    CoTaskMemFree(info.pszHelpFile);

    EXPECT_EQ(S_FALSE, module.CanUnloadNow());
    EXPECT_EQ(0U, pPage->Release());
    EXPECT_EQ(S_OK, module.CanUnloadNow());
}

// With the library registered under its own version, 1.0, the control serves the module's own;
// a host that keeps a type info keeps the module too, since the info reads the module's tables.
TEST_F(ClassFactory, TheControlsTypeInfoWorksWithTheRegisteredLibrary) {
    ASSERT_EQ(S_OK, module.Register());
    IClassFactory* pFactory = Factory(module, CLSID_ZARN_DataManager);
    ASSERT_NE(nullptr, pFactory);
    IDispatch* pDispatch = nullptr;
    ASSERT_EQ(S_OK, pFactory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&pDispatch)));
    pFactory->Release();

    ITypeInfo* pInfo = nullptr;
    ASSERT_EQ(S_OK, pDispatch->GetTypeInfo(0, 0x409, &pInfo));
    ASSERT_NE(nullptr, pInfo);
    TYPEATTR* pAttr = nullptr;
    ASSERT_EQ(S_OK, pInfo->GetTypeAttr(&pAttr));
    EXPECT_EQ(IID_DZARN_DataManager, pAttr->guid);
    EXPECT_EQ(TKIND_DISPATCH, pAttr->typekind);
    pInfo->ReleaseTypeAttr(pAttr);
    ITypeLib* pLib = nullptr;
    UINT nIndex = 99;
    ASSERT_EQ(S_OK, pInfo->GetContainingTypeLib(&pLib, &nIndex));
    TLIBATTR* pLibAttr = nullptr;
    ASSERT_EQ(S_OK, pLib->GetLibAttr(&pLibAttr));
    EXPECT_EQ(LIBID_ZARN_DATAMANAGERLib, pLibAttr->guid);
    EXPECT_EQ(1, pLibAttr->wMajorVerNum);
    pLib->ReleaseTLibAttr(pLibAttr);
    pLib->Release();

    // Names with parameters go through the type info as well.
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"GetValue"), const_cast<LPOLESTR>(u"a_sPos")};
    DISPID ids[2] = {};
    EXPECT_EQ(S_OK, pDispatch->GetIDsOfNames(IID_NULL, names, 2, 0x409, ids));
    EXPECT_EQ(5, ids[0]);
    EXPECT_EQ(3, ids[1]);

    EXPECT_EQ(0U, pDispatch->Release());
    EXPECT_EQ(S_FALSE, module.CanUnloadNow()) << "the host still holds a type info";
    pInfo->Release();
    EXPECT_EQ(S_OK, module.CanUnloadNow());
}

// Each module lists its own factories and counts its own objects.
TEST_F(ClassFactory, FactoriesAndCountsOfTwoModulesNeverMix) {
    LoadedModule probe(kProbePath);
    void* pObject = nullptr;
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE,
              probe.GetClassObject(CLSID_ZARN_DataManager, IID_IClassFactory, &pObject));
    IClassFactory* pProbeFactory = Factory(probe, CLSID_FactoryProbe);
    ASSERT_NE(nullptr, pProbeFactory);
    IUnknown* pProbeObject = nullptr;
    ASSERT_EQ(S_OK,
              pProbeFactory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&pProbeObject)));
    pProbeFactory->Release();

    EXPECT_EQ(S_FALSE, probe.CanUnloadNow());
    EXPECT_EQ(S_OK, module.CanUnloadNow());
    EXPECT_EQ(0U, pProbeObject->Release());
    EXPECT_EQ(S_OK, probe.CanUnloadNow());
}

// The loader cannot be told that a module's start failed: the module stays loaded, but its
// class objects refuse to serve.
TEST_F(ClassFactory, AModuleWhoseStartFailedMakesNothing) {
    registry_test::ScopedSetting failStart(kProbeFailStartSetting, "1");
    LoadedModule probe(kProbePath);
    void* pObject = reinterpret_cast<void*>(1);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_DLL_INIT_FAILED),
              probe.GetClassObject(CLSID_FactoryProbe, IID_IClassFactory, &pObject));
    EXPECT_EQ(nullptr, pObject);
}

}  // namespace
}  // namespace registration_test
