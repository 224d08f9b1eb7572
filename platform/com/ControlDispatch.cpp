// IDispatch of a control: names and calls through the control's dispatch map, type information
// from the control's type library. Every failure leaves its sentence in a fresh error object on
// the calling thread (ControlErrors.h).
#include <string>
#include <vector>

#include "platform/com/AutomationText.h"
#include "platform/com/COleControl.h"
#include "platform/com/DispatchInvoke.h"
#include "platform/com/ErrorText.h"
#include "platform/com/TypeInfo.h"
#include "platform/com/detail/ControlErrors.h"

namespace zplat::detail {

namespace {

constexpr const char* kWrongThread =
    "called on a thread other than the control's own; every call goes on the thread that created the "
    "control.";

// A name the host passed, in the system's text, quoted; a long one cut after 64 characters.
std::string Quoted(LPCOLESTR pszName) {
    constexpr std::size_t kLongest = 64;
    BSTR bstrName = SysAllocString(pszName);
    std::string strName = AnsiFromBstr(bstrName).GetString();
    SysFreeString(bstrName);
    if (strName.size() > kLongest) strName = strName.substr(0, kLongest) + "...";
    return "\"" + strName + "\"";
}

}  // namespace

HRESULT ControlDispatch::Fail(HRESULT hr, const char* pszMethod, const char* pszWhat) {
    try {
        ReportControlError(m_owner, std::string(pszMethod) + ": " + pszWhat);
    } catch (...) {
        SetErrorInfo(0, nullptr);
    }
    return hr;
}

HRESULT ControlDispatch::GetTypeInfoCount(UINT* pctinfo) {
    if (pctinfo == nullptr) return Fail(E_POINTER, "GetTypeInfoCount", "pctinfo is null.");
    *pctinfo = 1;
    return S_OK;
}

HRESULT ControlDispatch::GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) {
    if (ppTInfo == nullptr) return Fail(E_POINTER, "GetTypeInfo", "ppTInfo is null.");
    *ppTInfo = nullptr;
    if (iTInfo != 0)
        return Fail(DISP_E_BADINDEX, "GetTypeInfo", "the control has one type description, of index 0.");
    if (!m_owner.IsOwnerThread()) return Fail(RPC_E_WRONG_THREAD, "GetTypeInfo", kWrongThread);
    if (m_owner.GetPrimaryIID() == nullptr)
        return Fail(TYPE_E_ELEMENTNOTFOUND, "GetTypeInfo", "the control names no dispatch interface.");
    ITypeLib* pTypeLib = nullptr;
    const HRESULT hr = m_owner.GetTypeLib(lcid, &pTypeLib);
    if (FAILED(hr) || pTypeLib == nullptr) {
        const HRESULT hrFailed = FAILED(hr) ? hr : TYPE_E_LIBNOTREGISTERED;
        const char* pszSentence = HResultSentence(hrFailed);
        return Fail(hrFailed, "GetTypeInfo",
                    pszSentence != nullptr ? pszSentence : "the control's type library could not be loaded.");
    }
    const HRESULT hrInfo = pTypeLib->GetTypeInfoOfGuid(*m_owner.GetPrimaryIID(), ppTInfo);
    pTypeLib->Release();
    if (FAILED(hrInfo))
        return Fail(hrInfo, "GetTypeInfo",
                    "the control's type library does not describe its dispatch interface.");
    return hrInfo;
}

HRESULT ControlDispatch::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                       DISPID* rgDispId) {
    if (!(riid == IID_NULL)) return Fail(DISP_E_UNKNOWNINTERFACE, "GetIDsOfNames", "riid must be IID_NULL.");
    if (cNames == 0) return S_OK;
    if (rgszNames == nullptr || rgDispId == nullptr)
        return Fail(E_INVALIDARG, "GetIDsOfNames", "rgszNames and rgDispId must not be null.");
    if (!m_owner.IsOwnerThread()) return Fail(RPC_E_WRONG_THREAD, "GetIDsOfNames", kWrongThread);
    for (UINT i = 0; i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;

    // The names are plain zero-ended strings, not BSTRs (a host may pass literals): no length
    // may be read in front of them.
    BSTR bstrName = SysAllocString(rgszNames[0]);
    if (bstrName == nullptr && rgszNames[0] != nullptr)
        return Fail(E_OUTOFMEMORY, "GetIDsOfNames", "out of memory.");
    const CString strName = AnsiFromBstr(bstrName);
    SysFreeString(bstrName);
    const DispatchMapEntry* pEntry =
        FindDispatchEntryByName(m_owner.GetDispatchMap(), std::string_view(strName.GetString()));
    if (pEntry == nullptr) return UnknownNames(rgszNames, cNames, 0, nullptr);
    rgDispId[0] = pEntry->dispid;
    if (cNames == 1) return S_OK;

    // Parameter names come from the type library, which names the parameters of every method.
    ITypeInfo* pTypeInfo = nullptr;
    if (FAILED(GetTypeInfo(0, lcid, &pTypeInfo)) || pTypeInfo == nullptr)
        return UnknownNames(rgszNames, cNames, 1, pEntry->lpszName);
    std::vector<DISPID> ids(cNames, DISPID_UNKNOWN);
    const HRESULT hr = pTypeInfo->GetIDsOfNames(rgszNames, cNames, ids.data());
    pTypeInfo->Release();
    for (UINT i = 1; i < cNames; ++i) rgDispId[i] = ids[i];
    if (FAILED(hr)) return UnknownNames(rgszNames, cNames, 1, pEntry->lpszName, rgDispId);
    return S_OK;
}

HRESULT ControlDispatch::UnknownNames(LPOLESTR* rgszNames, UINT cNames, UINT nFirst, const char* pszMethod,
                                      const DISPID* rgDispId) {
    try {
        if (nFirst == 0)
            return Fail(DISP_E_UNKNOWNNAME, "GetIDsOfNames",
                        ("the control has no method named " + Quoted(rgszNames[0]) + ".").c_str());
        // The parameter names not found (all of them when none could be looked up).
        std::string strNames;
        UINT nUnknown = 0;
        for (UINT i = nFirst; i < cNames; ++i) {
            if (rgDispId != nullptr && rgDispId[i] != DISPID_UNKNOWN) continue;
            strNames += (strNames.empty() ? "" : ", ") + Quoted(rgszNames[i]);
            ++nUnknown;
        }
        return Fail(DISP_E_UNKNOWNNAME, "GetIDsOfNames",
                    (std::string(pszMethod) + " has no parameter" + (nUnknown == 1 ? " named " : "s named ") +
                     strNames + ".")
                        .c_str());
    } catch (...) {
        SetErrorInfo(0, nullptr);
        return DISP_E_UNKNOWNNAME;
    }
}

HRESULT ControlDispatch::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                                VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
    if (!m_owner.IsOwnerThread()) return WrongThread(dispIdMember, wFlags, pDispParams, pExcepInfo);
    COleControl::CallScope hold(m_owner);
    return InvokeDispatchMap(m_owner.GetDispatchMap(), &m_owner, dispIdMember, riid, wFlags, pDispParams,
                             pVarResult, pExcepInfo, puArgErr);
}

HRESULT ControlDispatch::WrongThread(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams,
                                     EXCEPINFO* pExcepInfo) {
    // The dispatch map is static data: finding the method's name is safe on any thread.
    DISPPARAMS noArguments{nullptr, nullptr, 0, 0};
    const DispatchFailure failure{DispatchFault::WrongThread,
                                  RPC_E_WRONG_THREAD,
                                  dispIdMember,
                                  FindDispatchEntry(m_owner.GetDispatchMap(), dispIdMember),
                                  wFlags,
                                  pDispParams != nullptr ? pDispParams : &noArguments,
                                  0,
                                  0};
    ReportDispatchFailure(m_owner, failure, pExcepInfo);
    return RPC_E_WRONG_THREAD;
}

}  // namespace zplat::detail
