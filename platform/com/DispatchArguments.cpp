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

// The number a variant of the parameter's own type holds.
template <class T>
T NumberOf(const VARIANT& v) {
    if constexpr (sizeof(T) == sizeof(SHORT)) {
        return v.iVal;
    } else if constexpr (sizeof(T) == sizeof(LONG)) {
        return v.lVal;
    } else {
        return static_cast<T>(v.llVal);
    }
}

template <class T>
T* ReferenceOf(const VARIANT& v) {
    if constexpr (sizeof(T) == sizeof(SHORT)) {
        return v.piVal;
    } else {
        return v.plVal;
    }
}

}  // namespace

HRESULT CoerceArgument(const VARIANT& arg, VARTYPE vt, VARIANT& rOut) {
    // A by-reference argument with a null reference names no value: it is refused here, before
    // any coercion could read through it.
    if ((arg.vt & VT_BYREF) != 0 && arg.byref == nullptr) return DISP_E_TYPEMISMATCH;
    return VariantChangeType(&rOut, &arg, 0, vt);
}

HRESULT DispatchArgument<LPCSTR>::FromOther(const VARIANT& arg) {
    // Text by reference is converted from where it is, without a copy, as text by value is.
    if (arg.vt == (VT_BYREF | VT_BSTR) && arg.pbstrVal != nullptr) {
        Take(*arg.pbstrVal);
        return S_OK;
    }
    OwnedVariant converted;
    const HRESULT hr = CoerceArgument(arg, VT_BSTR, converted.v);
    if (FAILED(hr)) return hr;
    Take(converted.v.bstrVal);
    return S_OK;
}

namespace detail {

template <class T, VARTYPE vt>
HRESULT NumberArgument<T, vt>::FromOther(const VARIANT& arg) {
    OwnedVariant converted;
    const HRESULT hr = CoerceArgument(arg, vt, converted.v);
    if (FAILED(hr)) return hr;
    m_nValue = NumberOf<T>(converted.v);
    return S_OK;
}

template <class T, VARTYPE vt>
HRESULT OutputArgument<T, vt>::From(const VARIANT& arg) {
    if (arg.vt != (VT_BYREF | vt) || ReferenceOf<T>(arg) == nullptr) return DISP_E_TYPEMISMATCH;
    m_pValue = ReferenceOf<T>(arg);
    return S_OK;
}

template struct NumberArgument<SHORT, VT_I2>;
template struct NumberArgument<LONG, VT_I4>;
template struct NumberArgument<LONG_PTR, VT_I8>;
template struct OutputArgument<SHORT, VT_I2>;
template struct OutputArgument<LONG, VT_I4>;

}  // namespace detail

}  // namespace zplat
