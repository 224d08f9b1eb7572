// IDispatch of a control: names and calls through the control's dispatch map, type information
// from the control's type library.
#include <vector>

#include "platform/com/AutomationText.h"
#include "platform/com/COleControl.h"
#include "platform/com/DispatchInvoke.h"
#include "platform/com/TypeInfo.h"

namespace zplat::detail {

HRESULT ControlDispatch::GetTypeInfoCount(UINT* pctinfo) {
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 1;
    return S_OK;
}

HRESULT ControlDispatch::GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) {
    if (ppTInfo == nullptr) return E_POINTER;
    *ppTInfo = nullptr;
    if (iTInfo != 0) return DISP_E_BADINDEX;
    if (!m_owner.IsOwnerThread()) return RPC_E_WRONG_THREAD;
    if (m_owner.GetPrimaryIID() == nullptr) return TYPE_E_ELEMENTNOTFOUND;
    ITypeLib* pTypeLib = nullptr;
    const HRESULT hr = m_owner.GetTypeLib(lcid, &pTypeLib);
    if (FAILED(hr) || pTypeLib == nullptr) return FAILED(hr) ? hr : TYPE_E_LIBNOTREGISTERED;
    const HRESULT hrInfo = pTypeLib->GetTypeInfoOfGuid(*m_owner.GetPrimaryIID(), ppTInfo);
    pTypeLib->Release();
    return hrInfo;
}

HRESULT ControlDispatch::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                       DISPID* rgDispId) {
    if (!(riid == IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (cNames == 0) return S_OK;
    if (rgszNames == nullptr || rgDispId == nullptr) return E_INVALIDARG;
    if (!m_owner.IsOwnerThread()) return RPC_E_WRONG_THREAD;
    for (UINT i = 0; i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;

    // The names are plain zero-ended strings, not BSTRs (a host may pass literals): no length
    // may be read in front of them.
    BSTR bstrName = SysAllocString(rgszNames[0]);
    if (bstrName == nullptr && rgszNames[0] != nullptr) return E_OUTOFMEMORY;
    const CString strName = AnsiFromBstr(bstrName);
    SysFreeString(bstrName);
    const DispatchMapEntry* pEntry =
        FindDispatchEntryByName(m_owner.GetDispatchMap(), std::string_view(strName.GetString()));
    if (pEntry == nullptr) return DISP_E_UNKNOWNNAME;
    rgDispId[0] = pEntry->dispid;
    if (cNames == 1) return S_OK;

    // Parameter names come from the type library, which names the parameters of every method.
    ITypeInfo* pTypeInfo = nullptr;
    if (FAILED(GetTypeInfo(0, lcid, &pTypeInfo)) || pTypeInfo == nullptr) return DISP_E_UNKNOWNNAME;
    std::vector<DISPID> ids(cNames, DISPID_UNKNOWN);
    const HRESULT hr = pTypeInfo->GetIDsOfNames(rgszNames, cNames, ids.data());
    pTypeInfo->Release();
    for (UINT i = 1; i < cNames; ++i) rgDispId[i] = ids[i];
    return FAILED(hr) ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT ControlDispatch::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                                VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
    if (!m_owner.IsOwnerThread()) return RPC_E_WRONG_THREAD;
    COleControl::CallScope hold(m_owner);
    return InvokeDispatchMap(m_owner.GetDispatchMap(), &m_owner, dispIdMember, riid, wFlags, pDispParams,
                             pVarResult, pExcepInfo, puArgErr);
}

}  // namespace zplat::detail
