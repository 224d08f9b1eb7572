#include "platform/com/detail/VariantValue.h"

#include <cstring>

#include "platform/com/Dispatch.h"

namespace zplat {

namespace {

// Two ranges, because code 15 between VT_DECIMAL (14) and VT_I1 (16) is no type. VT_VARIANT lies
// inside the first and is taken out.
constexpr bool IsPlainType(VARTYPE vt) {
    return (vt <= VT_DECIMAL && vt != VT_VARIANT) || (vt >= VT_I1 && vt <= VT_UINT);
}

// DECIMAL has no member in the union: it covers the whole 16 bytes from the variant's start, its
// first word standing where vt is.
constexpr std::size_t kDecimalSize = 16;

}  // namespace

bool IsVariantType(VARTYPE vt) {
    const VARTYPE base = vt & VT_TYPEMASK;
    // Everything outside the base type, so an unexpected flag such as VT_VECTOR reaches the
    // default below and is refused.
    const VARTYPE modifiers = vt & static_cast<VARTYPE>(~VT_TYPEMASK);
    const bool referable = (IsPlainType(base) && base != VT_EMPTY && base != VT_NULL) || base == VT_VARIANT;
    switch (modifiers) {
        case 0:
            return IsPlainType(base);
        case VT_BYREF:
        case VT_ARRAY:
        case VT_BYREF | VT_ARRAY:
            return referable;
        default:
            return false;
    }
}

HRESULT ReferencedValue(const VARIANT& var, VARIANT& value) {
    if (!IsVariantType(var.vt)) return DISP_E_BADVARTYPE;
    if ((var.vt & VT_BYREF) == 0 || (var.vt & VT_ARRAY) != 0) {
        value = var;
        return S_OK;
    }
    // byref shares its storage with the plain values, so it may be looked at only now that
    // VT_BYREF is known to be set.
    if (var.byref == nullptr) return E_POINTER;
    const VARTYPE base = var.vt & VT_TYPEMASK;
    if (base == VT_VARIANT) {
        const VARIANT& referenced = *var.pvarVal;
        // The referenced VARIANT may be a reference to a plain type, say VT_BYREF | VT_I4, which
        // the call below follows. Refusing this one case limits the recursion to a single step,
        // even for a variant that points at itself.
        if (referenced.vt == (VT_BYREF | VT_VARIANT)) return E_INVALIDARG;
        return ReferencedValue(referenced, value);
    }
    VARIANT result;
    VariantInit(&result);
    switch (base) {
        case VT_I2:
            result.iVal = *var.piVal;
            break;
        case VT_I4:
            result.lVal = *var.plVal;
            break;
        case VT_R4:
            result.fltVal = *var.pfltVal;
            break;
        case VT_R8:
            result.dblVal = *var.pdblVal;
            break;
        case VT_CY:
            result.cyVal = *var.pcyVal;
            break;
        case VT_DATE:
            result.date = *var.pdate;
            break;
        case VT_BSTR:
            result.bstrVal = *var.pbstrVal;
            break;
        case VT_DISPATCH:
            result.pdispVal = *var.ppdispVal;
            break;
        case VT_ERROR:
            result.scode = *var.pscode;
            break;
        case VT_BOOL:
            result.boolVal = *var.pboolVal;
            break;
        case VT_UNKNOWN:
            result.punkVal = *var.ppunkVal;
            break;
        case VT_DECIMAL:
            // Overwrites the start of result, vt included, with the DECIMAL's own first word; the
            // assignment after the switch puts the type back.
            std::memcpy(&result, var.byref, kDecimalSize);
            break;
        case VT_I1:
            result.cVal = *var.pcVal;
            break;
        case VT_UI1:
            result.bVal = *var.pbVal;
            break;
        case VT_UI2:
            result.uiVal = *var.puiVal;
            break;
        case VT_UI4:
            result.ulVal = *var.pulVal;
            break;
        case VT_I8:
            result.llVal = *var.pllVal;
            break;
        case VT_UI8:
            result.ullVal = *var.pullVal;
            break;
        case VT_INT:
            result.intVal = *var.pintVal;
            break;
        case VT_UINT:
            result.uintVal = *var.puintVal;
            break;
        default:
            return DISP_E_BADVARTYPE;
    }
    result.vt = base;
    value = result;
    return S_OK;
}

HRESULT DuplicateValue(const VARIANT& value, VARIANT& copy) {
    if (!IsVariantType(value.vt)) return DISP_E_BADVARTYPE;
    // An array held by value is refused, but one by reference passes and has just its pointer
    // copied.
    if ((value.vt & (VT_ARRAY | VT_BYREF)) == VT_ARRAY) return DISP_E_BADVARTYPE;
    // Starts as a bitwise copy, which is enough for numbers and references. The switch tests the
    // whole type code, so VT_BYREF | VT_BSTR goes to the default and its string is not duplicated.
    VARIANT result = value;
    switch (value.vt) {
        case VT_BSTR:
            if (value.bstrVal != nullptr) {
                // By bytes, so an odd byte length and zero characters inside survive the copy.
                result.bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(value.bstrVal),
                                                       SysStringByteLen(value.bstrVal));
                if (result.bstrVal == nullptr) return E_OUTOFMEMORY;
            }
            break;
        case VT_DISPATCH:
            if (value.pdispVal != nullptr) value.pdispVal->AddRef();
            break;
        case VT_UNKNOWN:
            if (value.punkVal != nullptr) value.punkVal->AddRef();
            break;
        default:
            break;
    }
    // Overwrites copy without releasing what it held, so pass a variant that owns nothing.
    copy = result;
    return S_OK;
}

}  // namespace zplat
