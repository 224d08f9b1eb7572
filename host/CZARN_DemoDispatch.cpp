/*
 * Builds argument lists as VARIANTs and calls methods by name through IDispatch. Each adder
 * appends one VARIANT and returns the object, so a call's arguments can be chained in order. Call
 * looks the name up once, keeps its DISPID and invokes with the list reversed.
 */
#include "host/CZARN_DemoDispatch.h"

#include "platform/com/AutomationText.h"

CZARN_DemoArgs::~CZARN_DemoArgs() {
    // Frees the BSTRs made by Text; the number types hold nothing to free.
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
    // DISPIDs belong to the interface they were asked of, so none may be carried over to the next.
    m_ids.clear();
}

HRESULT CZARN_DemoDispatch::Call(const char16_t* pszName, const CZARN_DemoArgs& args, VARIANT* pResult) {
    if (m_pDispatch == nullptr) return E_UNEXPECTED;
    auto it = m_ids.find(pszName);
    if (it == m_ids.end()) {
        DISPID dispid = DISPID_UNKNOWN;
        auto* pszNameArg = const_cast<LPOLESTR>(pszName);
        const HRESULT hr = m_pDispatch->GetIDsOfNames(IID_NULL, &pszNameArg, 1, LOCALE_USER_DEFAULT, &dispid);
        // A failed lookup is not kept, so the next call asks again.
        if (FAILED(hr)) return hr;
        it = m_ids.emplace(pszName, dispid).first;
    }
    // rgvarg holds the arguments last to first; Invoke only reads them.
    std::vector<VARIANT> rgvarg(args.Values().rbegin(), args.Values().rend());
    // The VARIANTs were copied as plain structures, so their BSTRs still belong to args and must
    // not be cleared here.
    DISPPARAMS params{rgvarg.empty() ? nullptr : rgvarg.data(), nullptr, static_cast<UINT>(rgvarg.size()), 0};
    return m_pDispatch->Invoke(it->second, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, pResult,
                               nullptr, nullptr);
}
