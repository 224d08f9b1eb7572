#include "platform/com/COleObjectFactory.h"

#include <new>

#include "platform/com/COleControlModule.h"
#include "platform/com/FactoryObject.h"
#include "platform/com/ModuleLocks.h"
#include "platform/com/OleRegistration.h"
#include "platform/com/detail/RegistryStore.h"
#include "platform/core/CObject.h"

COleObjectFactory::COleObjectFactory(REFCLSID clsid, const CRuntimeClass* pRuntimeClass, BOOL bMultiInstance,
                                     LPCSTR lpszProgID, AFX_MODULE_STATE* pModuleState)
    : m_clsid(clsid),
      m_pRuntimeClass(pRuntimeClass),
      m_bMultiInstance(bMultiInstance),
      m_lpszProgID(lpszProgID),
      m_pModuleState(pModuleState) {
    // Factories are constructed while the module loads, one thread at a time: the list needs no
    // lock, and nothing reads it before the module's load has ended.
    if (m_pModuleState != nullptr) {
        m_pNextFactory = m_pModuleState->m_pFactoryFirst;
        m_pModuleState->m_pFactoryFirst = this;
    }
}

COleObjectFactory::~COleObjectFactory() {
    if (m_pModuleState == nullptr) return;
    for (COleObjectFactory** ppLink = &m_pModuleState->m_pFactoryFirst; *ppLink != nullptr;
         ppLink = &(*ppLink)->m_pNextFactory) {
        if (*ppLink == this) {
            *ppLink = m_pNextFactory;
            break;
        }
    }
}

BOOL COleObjectFactory::UpdateRegistry(BOOL bRegister) {
    if (!bRegister) return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
    HINSTANCE hInstance = m_pModuleState != nullptr ? m_pModuleState->m_hCurrentInstanceHandle : nullptr;
    return zplat::RegisterServerClass(hInstance, m_clsid, m_lpszProgID, m_lpszProgID,
                                      afxRegApartmentThreading);
}

BOOL COleObjectFactory::UpdateRegistryAll(BOOL bRegister) {
    try {
        zplat::RegistryTransaction transaction;
        if (FAILED(transaction.Begin())) return FALSE;
        // Each factory's own transaction joins this one as a savepoint; a factory that fails
        // leaves this one to roll back every factory's entries.
        for (COleObjectFactory* pFactory = AfxGetModuleState()->m_pFactoryFirst; pFactory != nullptr;
             pFactory = pFactory->m_pNextFactory) {
            if (!pFactory->UpdateRegistry(bRegister)) return FALSE;
        }
        return SUCCEEDED(transaction.Commit()) ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

CObject* COleObjectFactory::OnCreateObject() {
    return m_pRuntimeClass != nullptr ? m_pRuntimeClass->CreateObject() : nullptr;
}

HRESULT COleObjectFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    *ppvObject = nullptr;
    // No class of ours can be aggregated: its interfaces answer for themselves, never for an
    // outer object.
    if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;

    // The object is made for the factory's module, whichever state the host has current: its
    // constructor reads that module's resources and state.
    AFX_MANAGE_STATE(m_pModuleState);
    zplat::FactoryObject* pMade = nullptr;
    try {
        CObject* pObject = OnCreateObject();
        if (pObject == nullptr) return E_OUTOFMEMORY;
        pMade = dynamic_cast<zplat::FactoryObject*>(pObject);
        if (pMade == nullptr) {
            // A class that has no controlling IUnknown cannot be handed out.
            delete pObject;
            return E_UNEXPECTED;
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }

    // From here the object holds a lock on its module until DeleteFactoryObject ends it.
    pMade->m_pFactoryModuleState = m_pModuleState;
    pMade->m_lpszFactoryProgID = m_lpszProgID;
    zplat::LockModule(m_pModuleState);
    // The temporary reference makes the count 1 before the question, so that a refused
    // interface frees the object at the Release, and an accepted one leaves exactly one.
    IUnknown* pUnknown = pMade->GetControllingUnknown();
    pUnknown->AddRef();
    const HRESULT hr = pUnknown->QueryInterface(riid, ppvObject);
    pUnknown->Release();
    if (FAILED(hr)) *ppvObject = nullptr;
    return hr;
}

HRESULT COleObjectFactory::LockServer(BOOL fLock) {
    if (fLock) {
        ++m_nServerLocks;
        zplat::LockModule(m_pModuleState);
        return S_OK;
    }
    // An unlock without a lock of this factory would cancel a lock that a live object holds.
    LONG nLocks = m_nServerLocks.load();
    do {
        if (nLocks <= 0) return E_UNEXPECTED;
    } while (!m_nServerLocks.compare_exchange_weak(nLocks, nLocks - 1));
    zplat::UnlockModule(m_pModuleState);
    return S_OK;
}

HRESULT COleObjectFactory::XClassFactory::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *ppvObject = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG COleObjectFactory::XClassFactory::AddRef() {
    return ++m_factory.m_dwRef;
}

ULONG COleObjectFactory::XClassFactory::Release() {
    ULONG dwRef = m_factory.m_dwRef.load();
    do {
        if (dwRef == 0) return 0;  // a Release too many changes nothing
    } while (!m_factory.m_dwRef.compare_exchange_weak(dwRef, dwRef - 1));
    return dwRef - 1;
}

HRESULT COleObjectFactory::XClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) {
    return m_factory.CreateInstance(pUnkOuter, riid, ppvObject);
}

HRESULT COleObjectFactory::XClassFactory::LockServer(BOOL fLock) {
    return m_factory.LockServer(fLock);
}

HRESULT AfxDllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    AFX_MODULE_STATE* pModuleState = AfxGetModuleState();
    // A module whose start failed stays loaded (the loader cannot be told), but makes nothing.
    if (pModuleState->m_pCurrentWinApp != nullptr && !pModuleState->m_bStarted) {
        return HRESULT_FROM_WIN32(ERROR_DLL_INIT_FAILED);
    }
    for (COleObjectFactory* pFactory = pModuleState->m_pFactoryFirst; pFactory != nullptr;
         pFactory = pFactory->m_pNextFactory) {
        if (pFactory->GetClassID() == rclsid) return pFactory->GetClassFactory()->QueryInterface(riid, ppv);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT AfxDllCanUnloadNow() {
    AFX_MODULE_STATE* pModuleState = AfxGetModuleState();
    if (zplat::ModuleLockCount(pModuleState) != 0) return S_FALSE;
    for (const COleObjectFactory* pFactory = pModuleState->m_pFactoryFirst; pFactory != nullptr;
         pFactory = pFactory->m_pNextFactory) {
        if (pFactory->IsReferenced()) return S_FALSE;
    }
    return S_OK;
}
