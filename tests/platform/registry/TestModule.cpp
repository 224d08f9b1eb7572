// A small in-process server for the tests: one class of reference-counted objects, a class
// factory that counts as a lock on the module while referenced, and the two exports a COM host
// calls.
#include <dlfcn.h>

#include <atomic>
#include <new>

#include "tests/platform/registry/TestModuleClasses.h"

namespace {

std::atomic<LONG> g_nObjects{0};
std::atomic<LONG> g_nLocks{0};
const char g_marker = 0;

// Tells the test program about each loading, so it can count them across unloads.
struct LoadNotice {
    LoadNotice() {
        if (void* pHook = dlsym(RTLD_DEFAULT, kModuleLoadedHook)) reinterpret_cast<void (*)()>(pHook)();
    }
} g_loadNotice;

class CTestObject final : public IRegistryTestObject {
public:
    CTestObject() { ++g_nObjects; }
    CTestObject(const CTestObject&) = delete;
    CTestObject& operator=(const CTestObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IRegistryTestObject) {
            *ppvObject = static_cast<IRegistryTestObject*>(this);
            AddRef();
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefs; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG nRefs = --m_nRefs;
        if (nRefs == 0) delete this;
        return nRefs;
    }
    LONG STDMETHODCALLTYPE LiveObjects() override { return g_nObjects.load(); }
    const void* STDMETHODCALLTYPE ModuleMarker() override { return &g_marker; }

private:
    ~CTestObject() { --g_nObjects; }

    std::atomic<ULONG> m_nRefs{1};
};

class CTestFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppvObject = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    // The factory lives as long as the module; its references keep the module loaded.
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++g_nLocks); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--g_nLocks); }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr) return E_POINTER;
        *ppvObject = nullptr;
        if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;
        auto* pObject = new (std::nothrow) CTestObject;
        if (pObject == nullptr) return E_OUTOFMEMORY;
        const HRESULT hr = pObject->QueryInterface(riid, ppvObject);
        pObject->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override {
        if (fLock) {
            ++g_nLocks;
        } else {
            --g_nLocks;
        }
        return S_OK;
    }
};

CTestFactory g_factory;

}  // namespace

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (!(rclsid == CLSID_RegistryTestObject)) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, ppv);
}

STDAPI DllCanUnloadNow() {
    return g_nObjects.load() == 0 && g_nLocks.load() == 0 ? S_OK : S_FALSE;
}
