#include "platform/com/Variant.h"

#include <cstring>

#include "platform/com/Dispatch.h"
#include "platform/com/detail/VariantValue.h"

void VariantInit(VARIANTARG* pvarg) {
    if (pvarg == nullptr) return;
    std::memset(pvarg, 0, sizeof *pvarg);
}

HRESULT VariantClear(VARIANTARG* pvarg) {
    if (pvarg == nullptr) return E_INVALIDARG;
    const VARTYPE vt = pvarg->vt;
    if (!zplat::IsVariantType(vt)) return DISP_E_BADVARTYPE;
    // A safe array is owned by value, but this platform has none to destroy: leave it alone
    // rather than leak it silently.
    if ((vt & (VT_ARRAY | VT_BYREF)) == VT_ARRAY) return DISP_E_BADVARTYPE;
    const VARIANT old = *pvarg;
    // Emptied before the release: the object's last Release may reach this variant again.
    VariantInit(pvarg);
    switch (vt) {
        case VT_BSTR:
            SysFreeString(old.bstrVal);
            break;
        case VT_DISPATCH:
            if (old.pdispVal != nullptr) old.pdispVal->Release();
            break;
        case VT_UNKNOWN:
            if (old.punkVal != nullptr) old.punkVal->Release();
            break;
        default:
            break;
    }
    return S_OK;
}

namespace {

// Replaces what dest holds by copy, which dest then owns; on failure copy is freed and dest
// keeps its value.
HRESULT Install(VARIANT* pDest, VARIANT& copy) {
    const HRESULT hr = VariantClear(pDest);
    if (FAILED(hr)) {
        VariantClear(&copy);
        return hr;
    }
    *pDest = copy;
    return S_OK;
}

}  // namespace

HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc) {
    if (pvargDest == nullptr || pvargSrc == nullptr) return E_INVALIDARG;
    if (!zplat::IsVariantType(pvargSrc->vt)) return DISP_E_BADVARTYPE;
    if (pvargDest == pvargSrc) return S_OK;
    VARIANT copy;
    const HRESULT hr = zplat::DuplicateValue(*pvargSrc, copy);
    if (FAILED(hr)) return hr;
    return Install(pvargDest, copy);
}

HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc) {
    if (pvarDest == nullptr || pvargSrc == nullptr) return E_INVALIDARG;
    VARIANT value;
    HRESULT hr = zplat::ReferencedValue(*pvargSrc, value);
    if (hr == E_POINTER) return E_INVALIDARG;
    if (FAILED(hr)) return hr;
    if ((value.vt & VT_ARRAY) != 0) return DISP_E_BADVARTYPE;
    // Duplicated before dest is cleared: dest may be the source, or what it refers to.
    VARIANT copy;
    hr = zplat::DuplicateValue(value, copy);
    if (FAILED(hr)) return hr;
    return Install(pvarDest, copy);
}
