/*
 * Builds error objects and passes them from a failing method to its caller through a per-thread
 * slot. One object is written through ICreateErrorInfo and read through IErrorInfo, with
 * QueryInterface leading from one to the other. SetErrorInfo adds a reference for the slot, and
 * GetErrorInfo moves that reference out to the caller. The slot adds no references itself and only
 * releases what it replaces, so the exported functions keep the count balanced.
 */
#include "platform/com/ErrorInfo.h"

#include <atomic>
#include <new>

namespace {

// A BSTR the object owns.
class OwnedText {
public:
    OwnedText() = default;
    ~OwnedText() { SysFreeString(m_bstr); }
    OwnedText(const OwnedText&) = delete;
    OwnedText& operator=(const OwnedText&) = delete;

    // Allocates before freeing, so a failed copy leaves m_bstr pointing at live text. A null psz
    // skips the allocation and stores null, while "" stores an empty, non-null BSTR.
    HRESULT Set(LPCOLESTR psz) {
        BSTR bstrNew = nullptr;
        if (psz != nullptr && (bstrNew = SysAllocString(psz)) == nullptr) return E_OUTOFMEMORY;
        SysFreeString(m_bstr);
        m_bstr = bstrNew;
        return S_OK;
    }
    // A copy for the caller: null for a text never set.
    HRESULT CopyTo(BSTR* pbstr) const {
        if (pbstr == nullptr) return E_INVALIDARG;
        *pbstr = nullptr;
        // Null stands for a text never set or cleared again, and counts as success; a null result
        // further down can then only mean that the allocation failed.
        if (m_bstr == nullptr) return S_OK;
        *pbstr = SysAllocStringLen(m_bstr, SysStringLen(m_bstr));
        return *pbstr != nullptr ? S_OK : E_OUTOFMEMORY;
    }

private:
    BSTR m_bstr = nullptr;
};

class ErrorObject final : public IErrorInfo, public ICreateErrorInfo {
public:
    ErrorObject() = default;
    ErrorObject(const ErrorObject&) = delete;
    ErrorObject& operator=(const ErrorObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr) return E_POINTER;
        *ppvObject = nullptr;
        // IUnknown is answered through the IErrorInfo base whichever interface is asked, because
        // COM compares IUnknown pointers to tell whether two interfaces belong to one object.
        if (riid == IID_IUnknown || riid == IID_IErrorInfo) {
            *ppvObject = static_cast<IErrorInfo*>(this);
        } else if (riid == IID_ICreateErrorInfo) {
            *ppvObject = static_cast<ICreateErrorInfo*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override {
        // Kept in a local because delete this destroys the counter before the return.
        const ULONG remaining = --m_references;
        if (remaining == 0) delete this;
        return remaining;
    }

    HRESULT STDMETHODCALLTYPE GetGUID(GUID* pGUID) override {
        if (pGUID == nullptr) return E_INVALIDARG;
        *pGUID = m_guid;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSource(BSTR* pBstrSource) override { return m_source.CopyTo(pBstrSource); }
    HRESULT STDMETHODCALLTYPE GetDescription(BSTR* pBstrDescription) override {
        return m_description.CopyTo(pBstrDescription);
    }
    HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* pBstrHelpFile) override {
        return m_helpFile.CopyTo(pBstrHelpFile);
    }
    HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* pdwHelpContext) override {
        if (pdwHelpContext == nullptr) return E_INVALIDARG;
        *pdwHelpContext = m_dwHelpContext;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetGUID(REFGUID rguid) override {
        m_guid = rguid;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSource(LPOLESTR szSource) override { return m_source.Set(szSource); }
    HRESULT STDMETHODCALLTYPE SetDescription(LPOLESTR szDescription) override {
        return m_description.Set(szDescription);
    }
    HRESULT STDMETHODCALLTYPE SetHelpFile(LPOLESTR szHelpFile) override { return m_helpFile.Set(szHelpFile); }
    HRESULT STDMETHODCALLTYPE SetHelpContext(DWORD dwHelpContext) override {
        m_dwHelpContext = dwHelpContext;
        return S_OK;
    }

private:
    ~ErrorObject() = default;

    // Starts at 1: CreateErrorInfo passes this first reference to its caller without an AddRef.
    std::atomic<ULONG> m_references{1};
    GUID m_guid{};
    OwnedText m_source;
    OwnedText m_description;
    OwnedText m_helpFile;
    DWORD m_dwHelpContext = 0;
};

// The thread's error object: the slot holds one reference, let go when the thread ends.
class ThreadSlot {
public:
    ThreadSlot() = default;
    ~ThreadSlot() { Replace(nullptr); }
    ThreadSlot(const ThreadSlot&) = delete;
    ThreadSlot& operator=(const ThreadSlot&) = delete;

    // Takes over the caller's reference to pNew without an AddRef of its own.
    void Replace(IErrorInfo* pNew) {
        IErrorInfo* pOld = m_pErrorInfo;
        m_pErrorInfo = pNew;
        // Last, because the old object's Release may run code that sets the slot again.
        if (pOld != nullptr) pOld->Release();
    }
    IErrorInfo* Take() {
        IErrorInfo* p = m_pErrorInfo;
        m_pErrorInfo = nullptr;
        return p;
    }

private:
    IErrorInfo* m_pErrorInfo = nullptr;
};

// Each thread constructs its own slot on its first call here, so access to the slot needs no lock.
ThreadSlot& TheThreadSlot() {
    thread_local ThreadSlot slot;
    return slot;
}

}  // namespace

STDAPI CreateErrorInfo(ICreateErrorInfo** pperrinfo) {
    if (pperrinfo == nullptr) return E_INVALIDARG;
    *pperrinfo = new (std::nothrow) ErrorObject;
    return *pperrinfo != nullptr ? S_OK : E_OUTOFMEMORY;
}

STDAPI SetErrorInfo(DWORD /*dwReserved*/, IErrorInfo* perrinfo) {
    // Must precede Replace: if perrinfo already sits in the slot with a count of 1, the count goes
    // 1, 2, 1; releasing first would destroy the object about to be stored.
    if (perrinfo != nullptr) perrinfo->AddRef();
    TheThreadSlot().Replace(perrinfo);
    return S_OK;
}

STDAPI GetErrorInfo(DWORD /*dwReserved*/, IErrorInfo** pperrinfo) {
    if (pperrinfo == nullptr) return E_INVALIDARG;
    *pperrinfo = TheThreadSlot().Take();
    return *pperrinfo != nullptr ? S_OK : S_FALSE;
}
