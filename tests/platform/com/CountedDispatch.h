// An automation object on the stack that counts its references, so a test sees exactly which
// operation took or gave back a reference. It answers for IUnknown, and for IDispatch unless
// told not to; onLastRelease runs when the count falls to zero.
#pragma once

#include <functional>

#include "platform/com/Dispatch.h"

class CountedDispatch final : public IDispatch {
public:
    explicit CountedDispatch(bool answersDispatch = true) : m_answersDispatch(answersDispatch) {}
    CountedDispatch(const CountedDispatch&) = delete;
    CountedDispatch& operator=(const CountedDispatch&) = delete;

    ULONG References() const { return m_references; }
    IUnknown* Unknown() { return static_cast<IUnknown*>(this); }

    std::function<void()> onLastRelease;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
        if (riid == IID_IUnknown || (m_answersDispatch && riid == IID_IDispatch)) {
            *ppvObject = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override {
        --m_references;
        if (m_references == 0 && onLastRelease) onLastRelease();
        return m_references;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

private:
    bool m_answersDispatch;
    ULONG m_references = 1;
};
