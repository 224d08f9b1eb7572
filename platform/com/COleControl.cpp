/*
 * Builds and tears down the base control, creates its window and gives the default answers a
 * container gets when a derived class overrides nothing. The defaults work through virtual calls:
 * OnProperties asks GetPropPageIDs for the pages and GetUserTypeName for the caption, which in
 * turn asks GetUserTypeNameID. A derived class that overrides the page list and the name's id
 * therefore has a working properties verb. The window handle ties the parts together: it decides
 * whether a window is made, who owns the property frame and what the destructor has to destroy.
 */
#include "platform/com/COleControl.h"

#include "platform/com/AutomationText.h"
#include "platform/com/ModuleLoading.h"
#include "platform/com/PropertyFrame.h"
#include "platform/com/Resources.h"

IMPLEMENT_DYNAMIC(COleControl, CWnd)

COleControl::COleControl()
    : m_xDispatch(*this),
      m_xSupportErrorInfo(*this),
      m_xOleObject(*this),
      m_xOleWindow(*this),
      m_xPersistStreamInit(*this),
      m_xSpecifyPropertyPages(*this),
      m_pOwnerThreadToken(zplat::detail::CurrentThreadToken()) {}

COleControl::~COleControl() {
    // The window goes with the control; the derived part is already gone, so no handler of the
    // derived class may run for the messages destruction sends.
    m_bDeleting = true;
    if (m_hWnd != nullptr) DestroyWindow();
    // Drops the reference kept on the container's site.
    SetClientSite(nullptr);
}

void COleControl::SetClientSite(IOleClientSite* pClientSite) {
    // The new site is referenced before the old one is released, so giving the same site again
    // cannot drop its last reference in between. The member already holds the new site if Release
    // calls back into the control.
    if (pClientSite != nullptr) pClientSite->AddRef();
    IOleClientSite* pOld = m_pClientSite;
    m_pClientSite = pClientSite;
    if (pOld != nullptr) pOld->Release();
}

HRESULT COleControl::GetClassID(LPCLSID pclsid) {
    if (pclsid != nullptr) *pclsid = IID_NULL;
    return E_NOTIMPL;
}

UINT COleControl::GetUserTypeNameID() {
    return 0;
}

CString COleControl::GetUserTypeName() {
    const AFX_MODULE_STATE* pModuleState = GetFactoryModuleState();
    HINSTANCE hInstance = pModuleState != nullptr ? pModuleState->m_hCurrentResourceHandle
                                                  : zplat::ModuleOfAddress(GetRuntimeClass());
    const UINT nId = GetUserTypeNameID();
    if (hInstance == nullptr || nId == 0) return CString();
    char szName[256];
    return LoadStringA(hInstance, nId, szName, sizeof(szName)) > 0 ? CString(szName) : CString();
}

DWORD COleControl::GetMiscStatus() {
    return 0;
}

LPCLSID COleControl::GetPropPageIDs(ULONG& cPropPages) {
    cPropPages = 0;
    return nullptr;
}

BOOL COleControl::OnProperties(LPMSG, HWND hWndParent, LPCRECT) {
    ULONG cPages = 0;
    LPCLSID pPages = GetPropPageIDs(cPages);
    // The base's answer, no pages and null, ends here, before a caption or frame is made.
    if (cPages == 0 || pPages == nullptr) return FALSE;
    // The frame belongs to the outermost window the control's window sits in; a control without
    // a window takes the window the container named.
    HWND hwndOwner = hWndParent;
    if (m_hWnd != nullptr) {
        CWnd* pTop = this;
        while (CWnd* pParent = pTop->GetParent()) pTop = pParent;
        hwndOwner = pTop->m_hWnd;
    }
    CString strName = GetUserTypeName();
    if (strName.IsEmpty()) strName = "Control";
    BSTR bstrName = zplat::BstrFromAnsi(strName.GetString());
    if (bstrName == nullptr) return FALSE;
    IUnknown* pObject = GetControllingUnknown();
    const HRESULT hr =
        OleCreatePropertyFrame(hwndOwner, 0, 0, bstrName, 1, &pObject, cPages, pPages, 0, 0, nullptr);
    SysFreeString(bstrName);
    return SUCCEEDED(hr) ? TRUE : FALSE;
}

BOOL COleControl::CreateControlWindow(CWnd* pParentWnd) {
    if (m_hWnd != nullptr) return TRUE;
    if (m_bReleased) return FALSE;  // a released control gets no window again
    return CreateTargetWindow(pParentWnd, "ZARN_DataManager");
}

// Keeps the pointers, not copies, so both IIDs must outlive their use through the control.
void COleControl::InitializeIIDs(const IID* piidPrimary, const IID* piidEvents) {
    m_piidPrimary = piidPrimary;
    m_piidEvents = piidEvents;
}

// The out pointer is cleared before the failure is returned, so a caller that tests it finds null
// rather than a stale value.
HRESULT COleControl::GetTypeLib(LCID, ITypeLib** ppTypeLib) {
    if (ppTypeLib != nullptr) *ppTypeLib = nullptr;
    return TYPE_E_LIBNOTREGISTERED;
}

const zplat::DispatchMap* COleControl::GetThisDispatchMap() {
    // One entry with a null name: the table offers nothing. Both tables are static, so the
    // returned pointer stays valid after the call.
    static const zplat::DispatchMapEntry kEntries[] = {{nullptr, 0, VT_EMPTY, nullptr, 0, nullptr}};
    static const zplat::DispatchMap kMap = {nullptr, kEntries};
    return &kMap;
}

const zplat::DispatchMap* COleControl::GetDispatchMap() const {
    return GetThisDispatchMap();
}
