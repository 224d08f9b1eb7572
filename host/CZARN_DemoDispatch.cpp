/*
 * Packs arguments into VARIANTs and makes late-bound calls through IDispatch. The argument builder
 * appends in reading order and returns itself, so a call's arguments can be chained. Call finds
 * the DISPID by name, remembers it, turns the arguments round and invokes. A failed lookup or
 * Invoke goes through Failed, which turns the thread's error object into the text that LastError
 * gives.
 */
#include "host/CZARN_DemoDispatch.h"

#include <new>

#include "platform/com/AutomationText.h"
#include "platform/com/ErrorInfo.h"

CZARN_DemoArgs::~CZARN_DemoArgs() {
    // Frees the BSTRs that Text allocated; the number types hold nothing to free.
    for (VARIANT& value : m_values) VariantClear(&value);
}

CZARN_DemoArgs& CZARN_DemoArgs::Text(const std::string& strText) {
    VARIANT& value = m_values.emplace_back();
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = zplat::BstrFromAnsi(strText.c_str());
    return *this;
}

CZARN_DemoArgs& CZARN_DemoArgs::Short(SHORT n) {
    VARIANT& value = m_values.emplace_back();
    VariantInit(&value);
    value.vt = VT_I2;
    value.iVal = n;
    return *this;
}

CZARN_DemoArgs& CZARN_DemoArgs::Long(LONG n) {
    VARIANT& value = m_values.emplace_back();
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = n;
    return *this;
}

CZARN_DemoArgs& CZARN_DemoArgs::Address(LONG_PTR n) {
    VARIANT& value = m_values.emplace_back();
    VariantInit(&value);
    value.vt = VT_I8;
    value.llVal = n;
    return *this;
}

void CZARN_DemoDispatch::Reset(IDispatch* pDispatch) {
    m_pDispatch = pDispatch;
    // A DISPID is only valid for the interface that gave it, so the remembered ones go with the
    // old pointer.
    m_ids.clear();
}

HRESULT CZARN_DemoDispatch::Failed(HRESULT hr) {
    // The control sets a fresh error object on every failure of its IDispatch; the host takes it.
    m_strLastError.clear();
    IErrorInfo* pErrorInfo = nullptr;
    // GetErrorInfo also takes the object off the thread, so it cannot be reported again for a
    // later failure.
    if (GetErrorInfo(0, &pErrorInfo) != S_OK || pErrorInfo == nullptr) return hr;
    BSTR bstrDescription = nullptr;
    try {
        if (SUCCEEDED(pErrorInfo->GetDescription(&bstrDescription)))
            m_strLastError = zplat::AnsiFromBstr(bstrDescription).GetString();
    } catch (const std::bad_alloc&) {
        m_strLastError.clear();  // the result alone says what failed
    }
    // Accepts null, so this also holds when no description was given.
    SysFreeString(bstrDescription);
    pErrorInfo->Release();
    return hr;
}

HRESULT CZARN_DemoDispatch::Call(const char16_t* pszName, const CZARN_DemoArgs& args, VARIANT* pResult) {
    m_strLastError.clear();
    if (m_pDispatch == nullptr) return E_UNEXPECTED;
    auto it = m_ids.find(pszName);
    if (it == m_ids.end()) {
        DISPID dispid = DISPID_UNKNOWN;
        auto* pszNameArg = const_cast<LPOLESTR>(pszName);
        const HRESULT hr = m_pDispatch->GetIDsOfNames(IID_NULL, &pszNameArg, 1, LOCALE_USER_DEFAULT, &dispid);
        if (FAILED(hr)) return Failed(hr);
        // Only a name that was found is kept; a failed lookup is asked again on the next call.
        it = m_ids.emplace(pszName, dispid).first;
    }
    // rgvarg holds the arguments last to first; Invoke only reads them.
    std::vector<VARIANT> rgvarg(args.Values().rbegin(), args.Values().rend());
    // Arguments a, b, c arrive as c, b, a. The copies are shallow: the BSTRs still belong to args,
    // so they must not be cleared here.
    DISPPARAMS params{rgvarg.empty() ? nullptr : rgvarg.data(), nullptr, static_cast<UINT>(rgvarg.size()), 0};
    const HRESULT hr = m_pDispatch->Invoke(it->second, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                           &params, pResult, nullptr, nullptr);
    return FAILED(hr) ? Failed(hr) : hr;
}
