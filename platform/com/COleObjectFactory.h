// COleObjectFactory: the class factory of one class of a module, constructed as a global of the
// module. It joins its module's list of factories, hands hosts an IClassFactory through the
// module's DllGetClassObject, makes objects by the class's runtime class and registers the class.
#pragma once

#include <atomic>

#include "platform/com/ComBase.h"
#include "platform/com/Guid.h"
#include "platform/com/ModuleState.h"
#include "platform/com/Unknown.h"
#include "platform/core/CRuntimeClass.h"

class COleObjectFactory {
public:
    // The factory joins the list of pModuleState, the state of the module whose code constructs
    // it (the default argument is read there), so factories of different modules never mix. The
    // class must be created dynamically (DECLARE_DYNCREATE) and derive from zplat::FactoryObject
    // (FactoryObject.h). bMultiInstance is kept for the class's description; an in-process
    // server has no instances of its own to share, so it changes nothing here.
    COleObjectFactory(REFCLSID clsid, const CRuntimeClass* pRuntimeClass, BOOL bMultiInstance,
                      LPCSTR lpszProgID, AFX_MODULE_STATE* pModuleState = AfxGetStaticModuleState());
    // Leaves the module's list (at the module's unload).
    virtual ~COleObjectFactory();
    COleObjectFactory(const COleObjectFactory&) = delete;
    COleObjectFactory& operator=(const COleObjectFactory&) = delete;

    REFCLSID GetClassID() const { return m_clsid; }
    LPCSTR GetProgID() const { return m_lpszProgID; }
    AFX_MODULE_STATE* GetModuleState() const { return m_pModuleState; }
    // The class object hosts get, without a reference added.
    IClassFactory* GetClassFactory() { return &m_xClassFactory; }
    // True while a host holds a reference on the class object: the module must stay loaded.
    bool IsReferenced() const { return m_dwRef.load() != 0; }

    // Writes (TRUE) or removes (FALSE) the class's registry entries. The base writes an
    // in-process server named by its ProgID (OleRegistration.h) and removes it again; a
    // control's or a property page's factory overrides it.
    virtual BOOL UpdateRegistry(BOOL bRegister);
    // UpdateRegistry of every factory of the current module (the state AFX_MANAGE_STATE made
    // current), all in one registry transaction: all of them take effect, or none.
    static BOOL UpdateRegistryAll(BOOL bRegister = TRUE);

    // The next factory of the same module, or null.
    COleObjectFactory* m_pNextFactory = nullptr;

protected:
    // A new object of the class, made under the module's state. Throws what the creation
    // throws (CMemoryException when memory runs out).
    virtual CObject* OnCreateObject();

    const CLSID m_clsid;
    const CRuntimeClass* const m_pRuntimeClass;
    const BOOL m_bMultiInstance;
    const LPCSTR m_lpszProgID;

private:
    // The IClassFactory hosts hold. Its references keep the module loaded, not the factory
    // alive: the factory is a global of the module.
    class XClassFactory final : public IClassFactory {
    public:
        explicit XClassFactory(COleObjectFactory& factory) : m_factory(factory) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
        ULONG STDMETHODCALLTYPE AddRef() override;
        ULONG STDMETHODCALLTYPE Release() override;
        HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override;
        HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override;

    private:
        COleObjectFactory& m_factory;
    };

    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject);
    HRESULT LockServer(BOOL fLock);

    AFX_MODULE_STATE* const m_pModuleState;
    XClassFactory m_xClassFactory{*this};
    std::atomic<ULONG> m_dwRef{0};        // hosts' references on the class object
    std::atomic<LONG> m_nServerLocks{0};  // LockServer(TRUE) calls not yet undone
};

// The class object of rclsid among the current module's factories, asked for riid.
// CLASS_E_CLASSNOTAVAILABLE when no factory of the module makes that class; E_POINTER without
// ppv; HRESULT_FROM_WIN32(ERROR_DLL_INIT_FAILED) when the module object's start failed.
HRESULT AfxDllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
// S_OK when the current module can be unloaded: no object its factories made is alive, no server
// lock is held and no host holds one of its class objects; S_FALSE otherwise.
HRESULT AfxDllCanUnloadNow();
