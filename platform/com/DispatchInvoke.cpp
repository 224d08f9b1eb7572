#include "platform/com/DispatchInvoke.h"

#include <exception>
#include <new>
#include <vector>

#include "platform/com/AutomationText.h"

namespace zplat {

namespace {

constexpr const char* kExceptionSource = "ZARN_DataManager";

// Places each argument at its parameter: positional ones fill the first parameters (the last
// element of rgvarg is the first parameter), named ones the parameter their DISPID names. rArgs
// and rArgIndex hold nParams entries, all null and 0.
HRESULT ArrangeArguments(const DISPPARAMS& params, UINT nParams, VARIANT** rArgs, UINT* rArgIndex) {
    if (params.cNamedArgs > params.cArgs) return DISP_E_BADPARAMCOUNT;
    if (params.cNamedArgs > 0 && params.rgdispidNamedArgs == nullptr) return E_INVALIDARG;
    const UINT nPositional = params.cArgs - params.cNamedArgs;
    for (UINT i = 0; i < nPositional; ++i) {
        const UINT nIndex = params.cArgs - 1 - i;
        rArgs[i] = &params.rgvarg[nIndex];
        rArgIndex[i] = nIndex;
    }
    for (UINT i = 0; i < params.cNamedArgs; ++i) {
        const DISPID nParam = params.rgdispidNamedArgs[i];
        if (nParam < 0 || static_cast<UINT>(nParam) >= nParams || rArgs[nParam] != nullptr)
            return DISP_E_PARAMNOTFOUND;
        rArgs[nParam] = &params.rgvarg[i];
        rArgIndex[nParam] = i;
    }
    return S_OK;
}

}  // namespace

void FillExceptionInfo(EXCEPINFO* pExcepInfo, SCODE scode, const char* pszSource,
                       const char* pszDescription) {
    if (pExcepInfo == nullptr) return;
    *pExcepInfo = EXCEPINFO{};
    pExcepInfo->scode = scode;
    // Strings that cannot be made for lack of memory stay null: the scode still tells the cause.
    pExcepInfo->bstrSource = BstrFromAnsi(pszSource);
    pExcepInfo->bstrDescription = BstrFromAnsi(pszDescription);
}

HRESULT InvokeDispatchMap(const DispatchMap* pMap, COleControl* pTarget, DISPID dispIdMember, REFIID riid,
                          WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                          UINT* puArgErr) {
    if (!(riid == IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    const DispatchMapEntry* pEntry = FindDispatchEntry(pMap, dispIdMember);
    if (pEntry == nullptr) return DISP_E_MEMBERNOTFOUND;
    if ((wFlags & DISPATCH_METHOD) == 0 || (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0)
        return DISP_E_MEMBERNOTFOUND;

    DISPPARAMS noArguments{nullptr, nullptr, 0, 0};
    const DISPPARAMS& params = pDispParams != nullptr ? *pDispParams : noArguments;
    if (params.cArgs > 0 && params.rgvarg == nullptr) return E_INVALIDARG;
    if (params.cArgs != pEntry->nParams) return DISP_E_BADPARAMCOUNT;

    try {
        // Methods take a few parameters: their places live on the stack up to a dozen.
        constexpr UINT kOnStack = 12;
        VARIANT* stackArgs[kOnStack] = {};
        UINT stackIndex[kOnStack] = {};
        std::vector<VARIANT*> heapArgs;
        std::vector<UINT> heapIndex;
        VARIANT** args = stackArgs;
        UINT* argIndex = stackIndex;
        if (pEntry->nParams > kOnStack) {
            heapArgs.assign(pEntry->nParams, nullptr);
            heapIndex.assign(pEntry->nParams, 0);
            args = heapArgs.data();
            argIndex = heapIndex.data();
        }
        HRESULT hr = ArrangeArguments(params, pEntry->nParams, args, argIndex);
        if (FAILED(hr)) return hr;
        if (pVarResult != nullptr) VariantClear(pVarResult);
        UINT nBadParam = 0;
        hr = pEntry->thunk(pTarget, args, pVarResult, nBadParam);
        if ((hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW) && puArgErr != nullptr &&
            nBadParam < pEntry->nParams)
            *puArgErr = argIndex[nBadParam];
        return hr;
    } catch (const std::bad_alloc&) {
        FillExceptionInfo(pExcepInfo, E_OUTOFMEMORY, kExceptionSource, "Out of memory.");
        return DISP_E_EXCEPTION;
    } catch (...) {
        FillExceptionInfo(pExcepInfo, E_UNEXPECTED, kExceptionSource, "Unexpected failure.");
        return DISP_E_EXCEPTION;
    }
}

}  // namespace zplat
