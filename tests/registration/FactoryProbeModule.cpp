// A second module with a class factory of its own, a module object and its start, for the tests
// that its factories and counts stay apart from the data manager's, and that a module whose
// start failed makes nothing. Its class is the smallest a factory can make: a CObject with a
// FactoryObject part and an IUnknown that ends the object through DeleteFactoryObject.
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/com/COleControlModule.h"
#include "platform/com/COleObjectFactory.h"
#include "platform/com/FactoryObject.h"
#include "platform/com/ModuleLifetime.h"
#include "platform/com/ModuleState.h"
#include "platform/core/CObject.h"
#include "tests/registration/FactoryProbe.h"

namespace {

class CFactoryProbe final : public CObject, public zplat::FactoryObject {
    DECLARE_DYNCREATE(CFactoryProbe)

public:
    IUnknown* GetControllingUnknown() override { return &m_xUnknown; }

private:
    class XUnknown final : public IUnknown {
    public:
        explicit XUnknown(CFactoryProbe& probe) : m_probe(probe) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
            if (ppvObject == nullptr) return E_POINTER;
            *ppvObject = riid == IID_IUnknown ? this : nullptr;
            if (*ppvObject == nullptr) return E_NOINTERFACE;
            AddRef();
            return S_OK;
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return ++m_probe.m_dwRef; }
        ULONG STDMETHODCALLTYPE Release() override {
            const ULONG dwRef = --m_probe.m_dwRef;
            if (dwRef == 0) zplat::DeleteFactoryObject(&m_probe);
            return dwRef;
        }

    private:
        CFactoryProbe& m_probe;
    };

    XUnknown m_xUnknown{*this};
    std::atomic<ULONG> m_dwRef{0};
};

IMPLEMENT_DYNCREATE(CFactoryProbe, CObject)

class CFactoryProbeApp final : public COleControlModule {
public:
    BOOL InitInstance() override {
        const char* pszFail = std::getenv(registration_test::kProbeFailStartSetting);
        return pszFail != nullptr && std::strcmp(pszFail, "1") == 0 ? FALSE : TRUE;
    }
};

// In this order: the factory, the module object, then the module's start.
COleObjectFactory g_factory(registration_test::CLSID_FactoryProbe, RUNTIME_CLASS(CFactoryProbe), FALSE,
                            "ZarnTest.FactoryProbe.1");
CFactoryProbeApp g_app;
zplat::ModuleLifetime g_lifetime(AfxGetStaticModuleState());

}  // namespace

extern "C" [[gnu::visibility("default")]] HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid,
                                                                    LPVOID* ppv) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxDllGetClassObject(rclsid, riid, ppv);
}

extern "C" [[gnu::visibility("default")]] HRESULT DllCanUnloadNow() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxDllCanUnloadNow();
}

extern "C" [[gnu::visibility("default")]] HRESULT DllRegisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return COleObjectFactory::UpdateRegistryAll(TRUE) ? S_OK : SELFREG_E_CLASS;
}
