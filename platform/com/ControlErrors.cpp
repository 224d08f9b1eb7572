#include "platform/com/detail/ControlErrors.h"

#include <new>
#include <vector>

#include "platform/com/AutomationText.h"
#include "platform/com/COleControl.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/TypeInfo.h"

namespace zplat {

namespace {

// The interface the errors belong to: the control's dispatch interface, or IDispatch itself.
const IID& ErrorInterface(const COleControl& control) {
    return control.GetPrimaryIID() != nullptr ? *control.GetPrimaryIID() : IID_IDispatch;
}

// The method's parameter names, first to last, as the control's type library gives them; empty
// when it gives none.
std::vector<std::string> ParameterNames(COleControl& control, DISPID dispid, UINT nParams) {
    std::vector<std::string> names;
    // Made before the type information is held, so that nothing between can throw.
    std::vector<BSTR> bstrNames(nParams + 1, nullptr);
    ITypeInfo* pTypeInfo = nullptr;
    if (FAILED(control.GetIDispatch(FALSE)->GetTypeInfo(0, LOCALE_USER_DEFAULT, &pTypeInfo)) ||
        pTypeInfo == nullptr)
        return names;
    UINT cNames = 0;
    const HRESULT hr = pTypeInfo->GetNames(dispid, bstrNames.data(), nParams + 1, &cNames);
    pTypeInfo->Release();
    try {
        // The first name is the method's own.
        for (UINT i = 1; SUCCEEDED(hr) && i < cNames; ++i)
            names.emplace_back(AnsiFromBstr(bstrNames[i]).GetString());
    } catch (...) {
        names.clear();
    }
    for (UINT i = 0; SUCCEEDED(hr) && i < cNames; ++i) SysFreeString(bstrNames[i]);
    return names;
}

bool NeedsParameterNames(DispatchFault fault) {
    return fault == DispatchFault::WrongCount || fault == DispatchFault::NamedParameter ||
           fault == DispatchFault::Conversion;
}

SCODE ScodeOf(const DispatchFailure& failure) {
    if (failure.fault == DispatchFault::OutOfMemory) return E_OUTOFMEMORY;
    if (failure.fault == DispatchFault::Unexpected) return E_UNEXPECTED;
    return failure.hr;
}

// A fresh error object on the calling thread; none when it cannot be made.
void SetThreadError(const IID& iid, const char* pszSource, const char* pszDescription) {
    SetErrorInfo(0, nullptr);
    ICreateErrorInfo* pCreate = nullptr;
    if (FAILED(CreateErrorInfo(&pCreate)) || pCreate == nullptr) return;
    BSTR bstrSource = BstrFromAnsi(pszSource);
    BSTR bstrDescription = BstrFromAnsi(pszDescription);
    IErrorInfo* pErrorInfo = nullptr;
    if (bstrSource != nullptr && bstrDescription != nullptr && SUCCEEDED(pCreate->SetGUID(iid)) &&
        SUCCEEDED(pCreate->SetSource(bstrSource)) && SUCCEEDED(pCreate->SetDescription(bstrDescription)) &&
        SUCCEEDED(pCreate->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&pErrorInfo)))) {
        SetErrorInfo(0, pErrorInfo);
        pErrorInfo->Release();
    }
    SysFreeString(bstrSource);
    SysFreeString(bstrDescription);
    pCreate->Release();
}

}  // namespace

const char* ControlErrorSource(const COleControl& control) {
    if (LPCSTR lpszProgID = control.GetFactoryProgID()) return lpszProgID;
    return control.GetRuntimeClass()->m_lpszClassName;
}

void ReportDispatchFailure(COleControl& control, const DispatchFailure& failure, EXCEPINFO* pExcepInfo) {
    const char* pszSource = ControlErrorSource(control);
    std::string strDescription;
    try {
        std::vector<std::string> names;
        if (failure.pEntry != nullptr && NeedsParameterNames(failure.fault) && control.IsOwnerThread())
            names = ParameterNames(control, failure.dispid, failure.pEntry->nParams);
        strDescription = DescribeDispatchFailure(failure, names);
    } catch (...) {
        // Without memory for the sentence the scode still tells the cause.
        strDescription.clear();
    }
    if (pExcepInfo != nullptr) {
        *pExcepInfo = EXCEPINFO{};
        pExcepInfo->scode = ScodeOf(failure);
        // Texts that cannot be made for lack of memory stay null.
        if (!strDescription.empty()) {
            pExcepInfo->bstrSource = BstrFromAnsi(pszSource);
            pExcepInfo->bstrDescription = BstrFromAnsi(strDescription.c_str());
        }
    }
    if (strDescription.empty()) {
        SetErrorInfo(0, nullptr);
        return;
    }
    SetThreadError(ErrorInterface(control), pszSource, strDescription.c_str());
}

void ReportControlError(const COleControl& control, const std::string& strDescription) {
    SetThreadError(ErrorInterface(control), ControlErrorSource(control), strDescription.c_str());
}

namespace detail {

HRESULT ControlSupportErrorInfo::InterfaceSupportsErrorInfo(REFIID riid) {
    const IID* piidPrimary = m_owner.GetPrimaryIID();
    return riid == IID_IDispatch || (piidPrimary != nullptr && riid == *piidPrimary) ? S_OK : S_FALSE;
}

}  // namespace detail

}  // namespace zplat
