#include "platform/com/DispatchInvoke.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

#include "platform/com/detail/ControlErrors.h"

namespace zplat {

namespace {

// Places each argument at its parameter: positional ones fill the first parameters (the last
// element of rgvarg is the first parameter), named ones the parameter their DISPID names. The
// caller has checked that cArgs is the parameter count, so every one of the nParams entries of
// rArgs and rArgIndex is written when this succeeds; what they held before is never read. On a
// failure rFault says which, and for DISP_E_PARAMNOTFOUND rnBadArg is the named argument's index
// in rgvarg.
HRESULT ArrangeArguments(const DISPPARAMS& params, UINT nParams, VARIANT** rArgs, UINT* rArgIndex,
                         DispatchFault& rFault, UINT& rnBadArg) {
    if (params.cNamedArgs > params.cArgs) {
        rFault = DispatchFault::TooManyNamed;
        return DISP_E_BADPARAMCOUNT;
    }
    if (params.cNamedArgs > 0 && params.rgdispidNamedArgs == nullptr) {
        rFault = DispatchFault::NoNamedArray;
        return E_INVALIDARG;
    }
    const UINT nPositional = params.cArgs - params.cNamedArgs;
    for (UINT i = 0; i < nPositional; ++i) {
        const UINT nIndex = params.cArgs - 1 - i;
        rArgs[i] = &params.rgvarg[nIndex];
        rArgIndex[i] = nIndex;
    }
    if (params.cNamedArgs == 0) return S_OK;
    // The parameters left for the named arguments start free.
    for (UINT i = nPositional; i < nParams; ++i) rArgs[i] = nullptr;
    for (UINT i = 0; i < params.cNamedArgs; ++i) {
        const DISPID nParam = params.rgdispidNamedArgs[i];
        if (nParam < 0 || static_cast<UINT>(nParam) >= nParams || rArgs[nParam] != nullptr) {
            rFault = DispatchFault::NamedParameter;
            rnBadArg = i;
            return DISP_E_PARAMNOTFOUND;
        }
        rArgs[nParam] = &params.rgvarg[i];
        rArgIndex[nParam] = i;
    }
    return S_OK;
}

// Says the failure to the caller (EXCEPINFO, the thread's error object) and returns its HRESULT.
// Kept out of line: the successful call never pays for it.
[[gnu::noinline, gnu::cold]] HRESULT Refuse(COleControl* pTarget, DispatchFault fault, HRESULT hr,
                                            DISPID dispid, const DispatchMapEntry* pEntry, WORD wFlags,
                                            const DISPPARAMS& params, EXCEPINFO* pExcepInfo, UINT nArg = 0,
                                            UINT nParam = 0) {
    if (pTarget != nullptr)
        ReportDispatchFailure(
            *pTarget, DispatchFailure{fault, hr, dispid, pEntry, wFlags, &params, nArg, nParam}, pExcepInfo);
    return hr;
}

// After the thunk refused an argument (nBadParam its parameter, argIndex[] each parameter's index
// in rgvarg, or null when all came by position): puArgErr set and the failure said. A conversion that ran out
// of memory is the automation exception, as in the method.
[[gnu::noinline, gnu::cold]] HRESULT RefuseArgument(COleControl* pTarget, HRESULT hr, DISPID dispid,
                                                    const DispatchMapEntry* pEntry, WORD wFlags,
                                                    const DISPPARAMS& params, EXCEPINFO* pExcepInfo,
                                                    UINT* puArgErr, UINT nBadParam, const UINT* argIndex) {
    DispatchFault fault = DispatchFault::Unexpected;
    try {
        if (hr == E_OUTOFMEMORY) throw std::bad_alloc();
        const UINT nArg = nBadParam >= pEntry->nParams ? 0
                          : argIndex != nullptr        ? argIndex[nBadParam]
                                                       : pEntry->nParams - 1 - nBadParam;
        if (puArgErr != nullptr && nBadParam < pEntry->nParams) *puArgErr = nArg;
        return Refuse(pTarget, DispatchFault::Conversion, hr, dispid, pEntry, wFlags, params, pExcepInfo,
                      nArg, nBadParam);
    } catch (const std::bad_alloc&) {
        fault = DispatchFault::OutOfMemory;
    } catch (...) {
        fault = DispatchFault::Unexpected;
    }
    return Refuse(pTarget, fault, DISP_E_EXCEPTION, dispid, pEntry, wFlags, params, pExcepInfo);
}

}  // namespace

namespace detail {

HRESULT InvokeAnyCall(const DispatchMapEntry* pEntry, COleControl* pTarget, DISPID dispIdMember, REFIID riid,
                      WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                      UINT* puArgErr) {
    DISPPARAMS noArguments{nullptr, nullptr, 0, 0};
    const DISPPARAMS& params = pDispParams != nullptr ? *pDispParams : noArguments;
    if (!(riid == IID_NULL))
        return Refuse(pTarget, DispatchFault::NotNullInterface, DISP_E_UNKNOWNINTERFACE, dispIdMember, pEntry,
                      wFlags, params, pExcepInfo);
    if (pEntry == nullptr)
        return Refuse(pTarget, DispatchFault::UnknownMember, DISP_E_MEMBERNOTFOUND, dispIdMember, pEntry,
                      wFlags, params, pExcepInfo);
    if ((wFlags & DISPATCH_METHOD) == 0 || (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0)
        return Refuse(pTarget, DispatchFault::NotAMethod, DISP_E_MEMBERNOTFOUND, dispIdMember, pEntry, wFlags,
                      params, pExcepInfo);
    if (params.cArgs > 0 && params.rgvarg == nullptr)
        return Refuse(pTarget, DispatchFault::NoArgumentArray, E_INVALIDARG, dispIdMember, pEntry, wFlags,
                      params, pExcepInfo);
    if (params.cArgs != pEntry->nParams)
        return Refuse(pTarget, DispatchFault::WrongCount, DISP_E_BADPARAMCOUNT, dispIdMember, pEntry, wFlags,
                      params, pExcepInfo);

    DispatchFault fault = DispatchFault::Unexpected;
    try {
        // Methods take a few parameters: their places live on the stack up to a dozen. They are not
        // cleared first: ArrangeArguments writes every one it succeeds with.
        VARIANT* stackArgs[kUsualCallParams];
        UINT stackIndex[kUsualCallParams];
        std::vector<VARIANT*> heapArgs;
        std::vector<UINT> heapIndex;
        VARIANT** args = stackArgs;
        UINT* argIndex = stackIndex;
        if (pEntry->nParams > kUsualCallParams) {
            heapArgs.assign(pEntry->nParams, nullptr);
            heapIndex.assign(pEntry->nParams, 0);
            args = heapArgs.data();
            argIndex = heapIndex.data();
        }
        UINT nBadArg = 0;
        HRESULT hr = ArrangeArguments(params, pEntry->nParams, args, argIndex, fault, nBadArg);
        if (FAILED(hr)) {
            if (hr == DISP_E_PARAMNOTFOUND && puArgErr != nullptr) *puArgErr = nBadArg;
            return Refuse(pTarget, fault, hr, dispIdMember, pEntry, wFlags, params, pExcepInfo, nBadArg);
        }
        if (pVarResult != nullptr) ClearResult(pVarResult);
        UINT nBadParam = 0;
        hr = pEntry->thunk(pTarget, args, pVarResult, nBadParam);
        if (SUCCEEDED(hr)) return hr;
        return RefuseArgument(pTarget, hr, dispIdMember, pEntry, wFlags, params, pExcepInfo, puArgErr,
                              nBadParam, argIndex);
    } catch (const std::bad_alloc&) {
        fault = DispatchFault::OutOfMemory;
    } catch (...) {
        fault = DispatchFault::Unexpected;
    }
    return Refuse(pTarget, fault, DISP_E_EXCEPTION, dispIdMember, pEntry, wFlags, params, pExcepInfo);
}

HRESULT RefuseUsualArgument(COleControl* pTarget, HRESULT hr, DISPID dispIdMember,
                            const DispatchMapEntry* pEntry, WORD wFlags, const DISPPARAMS& params,
                            EXCEPINFO* pExcepInfo, UINT* puArgErr, UINT nBadParam) {
    return RefuseArgument(pTarget, hr, dispIdMember, pEntry, wFlags, params, pExcepInfo, puArgErr, nBadParam,
                          nullptr);
}

HRESULT RefuseUsualException(COleControl* pTarget, bool bOutOfMemory, DISPID dispIdMember,
                             const DispatchMapEntry* pEntry, WORD wFlags, const DISPPARAMS& params,
                             EXCEPINFO* pExcepInfo) {
    return Refuse(pTarget, bOutOfMemory ? DispatchFault::OutOfMemory : DispatchFault::Unexpected,
                  DISP_E_EXCEPTION, dispIdMember, pEntry, wFlags, params, pExcepInfo);
}

}  // namespace detail

}  // namespace zplat
