// IDispatch::Invoke over a dispatch map, with the answers OLE gives: the member by DISPID, the
// call kind, the argument count, named arguments by parameter index, the coercions, and the
// automation exception when memory runs out inside the method.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/com/Dispatch.h"
#include "platform/com/DispatchMap.h"
#include "platform/com/Variant.h"

namespace zplat {

// DISP_E_UNKNOWNINTERFACE when riid is not IID_NULL; DISP_E_MEMBERNOTFOUND for an unknown DISPID,
// or a property put or a property get alone on a method (methods are called with
// DISPATCH_METHOD, optionally with DISPATCH_PROPERTYGET); E_INVALIDARG for arguments or named
// arguments counted without their array; DISP_E_BADPARAMCOUNT when cArgs differs from the
// parameter count or cNamedArgs exceeds cArgs; DISP_E_PARAMNOTFOUND for a named argument that is
// no parameter index, is named twice, or names a parameter that a positional argument already
// fills, with that named argument's index in rgvarg in *puArgErr; DISP_E_TYPEMISMATCH,
// DISP_E_OVERFLOW or DISP_E_BADVARTYPE for an argument that cannot become its parameter's type,
// with its index in rgvarg in *puArgErr; DISP_E_EXCEPTION with the scode E_OUTOFMEMORY when
// memory runs out in the call (a conversion or the method), or E_UNEXPECTED for any other
// exception, which never passes the interface. pVarResult, when given, is cleared first and
// receives the result.
//
// Every failure is said as ControlErrors.h says it, for pTarget: *pExcepInfo, when given, is
// filled (the caller frees its BSTRs), and the thread gets a fresh error object. A successful
// call touches neither.
//
// The usual call (a method of the map, called as a method, every argument by position) is taken
// here, inline in the caller; every other call, and every failure, in DispatchInvoke.cpp.
inline HRESULT InvokeDispatchMap(const DispatchMap* pMap, COleControl* pTarget, DISPID dispIdMember,
                                 REFIID riid, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                 EXCEPINFO* pExcepInfo, UINT* puArgErr);

namespace detail {

// The most parameters the usual call places on the stack; a method with more takes the general way.
constexpr UINT kUsualCallParams = 12;

// Whether the call is the usual one. Each condition is one the general way checks (or, for the
// named arguments, one under which it places the arguments just so), so the usual call gives the
// answer the general way gives.
inline bool IsUsualCall(const DispatchMapEntry* pEntry, REFIID riid, WORD wFlags, const DISPPARAMS* pParams) {
    return pEntry != nullptr && pParams != nullptr && pParams->cNamedArgs == 0 &&
           pParams->cArgs == pEntry->nParams && pEntry->nParams <= kUsualCallParams &&
           (pParams->rgvarg != nullptr || pParams->cArgs == 0) &&
           (wFlags & (DISPATCH_METHOD | DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) == DISPATCH_METHOD &&
           riid == IID_NULL;
}

// Whether a variant of this type owns nothing (no text, no interface, no array), so that clearing
// it is only emptying it: the numbers, truth values, errors, dates, currency, VT_EMPTY and VT_NULL.
constexpr bool OwnsNothing(VARTYPE vt) {
    constexpr std::uint32_t kOwnNothing = 0xFFu | (1u << VT_ERROR) | (1u << VT_BOOL) | (0xFFu << VT_I1);
    return vt <= VT_UINT && ((kOwnNothing >> vt) & 1u) != 0;
}

// VariantClear of the result variant, without the call when it holds nothing to free: a host that
// reuses one result variant for its calls leaves a number in it.
inline void ClearResult(VARIANT* pResult) {
    if (OwnsNothing(pResult->vt)) {
        std::memset(pResult, 0, sizeof *pResult);  // what VariantInit does
        return;
    }
    VariantClear(pResult);
}

// Any call but the usual one: the checks in the order OLE makes them, the arguments placed, the
// method called.
HRESULT InvokeAnyCall(const DispatchMapEntry* pEntry, COleControl* pTarget, DISPID dispIdMember, REFIID riid,
                      WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                      UINT* puArgErr);
// The usual call whose thunk refused the parameter nBadParam (HRESULT hr), or ran out of memory
// converting it: puArgErr set and the failure said.
HRESULT RefuseUsualArgument(COleControl* pTarget, HRESULT hr, DISPID dispIdMember,
                            const DispatchMapEntry* pEntry, WORD wFlags, const DISPPARAMS& params,
                            EXCEPINFO* pExcepInfo, UINT* puArgErr, UINT nBadParam);
// The usual call whose method threw: std::bad_alloc (bOutOfMemory) or anything else.
HRESULT RefuseUsualException(COleControl* pTarget, bool bOutOfMemory, DISPID dispIdMember,
                             const DispatchMapEntry* pEntry, WORD wFlags, const DISPPARAMS& params,
                             EXCEPINFO* pExcepInfo);

}  // namespace detail

inline HRESULT InvokeDispatchMap(const DispatchMap* pMap, COleControl* pTarget, DISPID dispIdMember,
                                 REFIID riid, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                 EXCEPINFO* pExcepInfo, UINT* puArgErr) {
    const DispatchMapEntry* pEntry = FindDispatchEntry(pMap, dispIdMember);
    if (!detail::IsUsualCall(pEntry, riid, wFlags, pDispParams))
        return detail::InvokeAnyCall(pEntry, pTarget, dispIdMember, riid, wFlags, pDispParams, pVarResult,
                                     pExcepInfo, puArgErr);
    // The last element of rgvarg is the first parameter.
    const UINT nParams = pEntry->nParams;
    VARIANT* args[detail::kUsualCallParams];
    for (UINT i = 0; i < nParams; ++i) args[i] = &pDispParams->rgvarg[nParams - 1 - i];
    try {
        if (pVarResult != nullptr) detail::ClearResult(pVarResult);
        UINT nBadParam = 0;
        const HRESULT hr = pEntry->thunk(pTarget, args, pVarResult, nBadParam);
        if (SUCCEEDED(hr)) return hr;
        return detail::RefuseUsualArgument(pTarget, hr, dispIdMember, pEntry, wFlags, *pDispParams,
                                           pExcepInfo, puArgErr, nBadParam);
    } catch (const std::bad_alloc&) {
        return detail::RefuseUsualException(pTarget, true, dispIdMember, pEntry, wFlags, *pDispParams,
                                            pExcepInfo);
    } catch (...) {
        return detail::RefuseUsualException(pTarget, false, dispIdMember, pEntry, wFlags, *pDispParams,
                                            pExcepInfo);
    }
}

}  // namespace zplat
