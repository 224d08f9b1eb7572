#include "platform/com/DispatchArguments.h"

#include "platform/com/AutomationText.h"

namespace zplat {

namespace {

// A VARIANT that clears what it holds when it goes.
struct OwnedVariant {
    VARIANT v;
    OwnedVariant() { VariantInit(&v); }
    ~OwnedVariant() { VariantClear(&v); }
    OwnedVariant(const OwnedVariant&) = delete;
    OwnedVariant& operator=(const OwnedVariant&) = delete;
};

template <class T, class Read>
HRESULT CoerceNumber(const VARIANT& arg, VARTYPE vt, Read read, T& rValue) {
    // A number of the parameter's own type needs no coercion.
    if (arg.vt == vt) {
        rValue = read(arg);
        return S_OK;
    }
    OwnedVariant converted;
    const HRESULT hr = CoerceArgument(arg, vt, converted.v);
    if (FAILED(hr)) return hr;
    rValue = read(converted.v);
    return S_OK;
}

}  // namespace

HRESULT CoerceArgument(const VARIANT& arg, VARTYPE vt, VARIANT& rOut) {
    // A by-reference argument with a null reference names no value: it is refused here, before
    // any coercion could read through it.
    if ((arg.vt & VT_BYREF) != 0 && arg.byref == nullptr) return DISP_E_TYPEMISMATCH;
    return VariantChangeType(&rOut, &arg, 0, vt);
}

HRESULT DispatchArgument<LPCSTR>::From(const VARIANT& arg) {
    // Text as text (by value or by reference) is converted from where it is, without a copy.
    if (arg.vt == VT_BSTR) {
        m_strText = AnsiFromBstr(arg.bstrVal);
        return S_OK;
    }
    if (arg.vt == (VT_BYREF | VT_BSTR) && arg.pbstrVal != nullptr) {
        m_strText = AnsiFromBstr(*arg.pbstrVal);
        return S_OK;
    }
    OwnedVariant converted;
    const HRESULT hr = CoerceArgument(arg, VT_BSTR, converted.v);
    if (FAILED(hr)) return hr;
    m_strText = AnsiFromBstr(converted.v.bstrVal);
    return S_OK;
}

HRESULT DispatchArgument<SHORT>::From(const VARIANT& arg) {
    return CoerceNumber(
        arg, VT_I2, [](const VARIANT& v) { return v.iVal; }, m_nValue);
}

HRESULT DispatchArgument<LONG>::From(const VARIANT& arg) {
    return CoerceNumber(
        arg, VT_I4, [](const VARIANT& v) { return v.lVal; }, m_nValue);
}

HRESULT DispatchArgument<LONG_PTR>::From(const VARIANT& arg) {
    LONGLONG nValue = 0;
    const HRESULT hr = CoerceNumber(
        arg, VT_I8, [](const VARIANT& v) { return v.llVal; }, nValue);
    if (SUCCEEDED(hr)) m_nValue = static_cast<LONG_PTR>(nValue);
    return hr;
}

HRESULT DispatchArgument<SHORT*>::From(const VARIANT& arg) {
    if (arg.vt != (VT_BYREF | VT_I2) || arg.piVal == nullptr) return DISP_E_TYPEMISMATCH;
    m_pValue = arg.piVal;
    return S_OK;
}

HRESULT DispatchArgument<LONG*>::From(const VARIANT& arg) {
    if (arg.vt != (VT_BYREF | VT_I4) || arg.plVal == nullptr) return DISP_E_TYPEMISMATCH;
    m_pValue = arg.plVal;
    return S_OK;
}

}  // namespace zplat
