// IOleObject of a control: how a container activates it. In-place activation (and the other
// showing verbs) creates the control's window inside the container's window; the properties
// verb opens the property frame; closing takes the window down.
#include "platform/com/AutomationText.h"
#include "platform/com/COleControl.h"
#include "platform/com/OleVerbMap.h"
#include "platform/com/TaskMemory.h"
#include "platform/loop/WindowFunctions.h"
#include "platform/loop/WindowStyles.h"

namespace zplat::detail {

namespace {

// The control's window inside the container's, at the place given.
HRESULT ActivateInPlace(COleControl& control, HWND hwndParent, LPCRECT lprcPosRect) {
    // A window that already exists is kept and hwndParent is then ignored, so a second showing
    // verb only moves the control. Creating it again would leave two windows for one control.
    if (control.GetSafeHwnd() == nullptr) {
        CWnd* pParent = nullptr;
        // Without a parent handle the null pParent goes on to CreateControlWindow, which decides
        // whether that will do. A handle that FromHandle turns into no window is refused here,
        // before anything is created.
        if (hwndParent != nullptr) {
            pParent = CWnd::FromHandle(hwndParent);
            if (pParent == nullptr) return E_INVALIDARG;
        }
        if (!control.CreateControlWindow(pParent)) return E_UNEXPECTED;
    }
    // The rectangle holds edges while SetWindowPos takes a width and a height: left 10 and right
    // 110 give a width of 100. SWP_NOZORDER makes the null first argument count for nothing, so
    // the stacking order stays. Without a rectangle the window stays where it is.
    if (lprcPosRect != nullptr)
        control.SetWindowPos(nullptr, lprcPosRect->left, lprcPosRect->top,
                             lprcPosRect->right - lprcPosRect->left, lprcPosRect->bottom - lprcPosRect->top,
                             SWP_NOZORDER);
    return S_OK;
}

}  // namespace

HRESULT ControlOleObject::SetClientSite(IOleClientSite* pClientSite) {
    m_owner.SetClientSite(pClientSite);
    return S_OK;
}

HRESULT ControlOleObject::GetClientSite(IOleClientSite** ppClientSite) {
    if (ppClientSite == nullptr) return E_POINTER;
    *ppClientSite = m_owner.GetClientSite();
    // The reference added here belongs to the caller, who must release it. Having no site is not
    // an error: the caller gets S_OK and a null pointer.
    if (*ppClientSite != nullptr) (*ppClientSite)->AddRef();
    return S_OK;
}

HRESULT ControlOleObject::SetHostNames(LPCOLESTR, LPCOLESTR) {
    return S_OK;
}

HRESULT ControlOleObject::Close(DWORD) {
    if (!m_owner.IsOwnerThread()) return RPC_E_WRONG_THREAD;
    // Declared ahead of the window teardown, so the scope lasts until DestroyWindow has returned.
    // The save option is ignored, and closing a control without a window succeeds, so a second
    // Close does no harm.
    COleControl::CallScope hold(m_owner);
    // The control keeps nothing to save beyond what IPersistStreamInit gives on request.
    if (m_owner.GetSafeHwnd() != nullptr) m_owner.DestroyWindow();
    return S_OK;
}

HRESULT ControlOleObject::SetMoniker(DWORD, IMoniker*) {
    return E_NOTIMPL;
}

HRESULT ControlOleObject::GetMoniker(DWORD, DWORD, IMoniker** ppmk) {
    // The output is nulled even though the call fails, so a caller that looks only at the pointer
    // finds no stale value.
    if (ppmk != nullptr) *ppmk = nullptr;
    return E_NOTIMPL;
}

HRESULT ControlOleObject::InitFromData(IDataObject*, BOOL, DWORD) {
    return E_NOTIMPL;
}

HRESULT ControlOleObject::GetClipboardData(DWORD, IDataObject** ppDataObject) {
    if (ppDataObject != nullptr) *ppDataObject = nullptr;
    return E_NOTIMPL;
}

HRESULT ControlOleObject::DoVerb(LONG iVerb, LPMSG lpmsg, IOleClientSite* pActiveSite, LONG, HWND hwndParent,
                                 LPCRECT lprcPosRect) {
    if (!m_owner.IsOwnerThread()) return RPC_E_WRONG_THREAD;
    COleControl::CallScope hold(m_owner);
    // The site passed with the verb only fills a gap: one set earlier through SetClientSite stays
    // in place.
    if (pActiveSite != nullptr && m_owner.GetClientSite() == nullptr) m_owner.SetClientSite(pActiveSite);
    switch (iVerb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_UIACTIVATE:
        case OLEIVERB_INPLACEACTIVATE: {
            const HRESULT hr = ActivateInPlace(m_owner, hwndParent, lprcPosRect);
            // The four showing verbs share creation and placing. OLEIVERB_INPLACEACTIVATE alone
            // skips ShowWindow, so after it the window is as visible as its creation or an earlier
            // verb left it.
            if (SUCCEEDED(hr) && iVerb != OLEIVERB_INPLACEACTIVATE) m_owner.ShowWindow(SW_SHOW);
            return hr;
        }
        case OLEIVERB_HIDE:
            // Hiding never creates a window, and with none there is nothing to hide, which counts
            // as success.
            if (m_owner.GetSafeHwnd() != nullptr) m_owner.ShowWindow(SW_HIDE);
            return S_OK;
        case OLEIVERB_DISCARDUNDOSTATE:
            return S_OK;
        default:
            break;
    }
    // The properties verb, and the class's own verbs by number, as its message map names them.
    const zplat::MessageMapEntry* pVerb =
        iVerb == OLEIVERB_PROPERTIES ? FindOleVerbByName(m_owner.GetMessageMap(), AFX_IDS_VERB_PROPERTIES)
        : iVerb > 0                  ? FindOleVerbByIndex(m_owner.GetMessageMap(), iVerb)
                                     : nullptr;
    // Verb 0 is OLEIVERB_PRIMARY and was handled above, so positive numbers alone reach the lookup
    // by index. Verb 2 is looked up as index 2, while a negative verb with no case of its own,
    // such as OLEIVERB_OPEN (-2), leaves pVerb null and ends here.
    if (pVerb == nullptr) return OLEOBJ_E_INVALIDVERB;
    return RunOleVerb(*pVerb, &m_owner, lpmsg, hwndParent, lprcPosRect) ? S_OK : E_FAIL;
}

HRESULT ControlOleObject::EnumVerbs(IEnumOLEVERB** ppEnumOleVerb) {
    if (ppEnumOleVerb != nullptr) *ppEnumOleVerb = nullptr;
    return OLEOBJ_E_NOVERBS;
}

HRESULT ControlOleObject::Update() {
    return S_OK;
}

HRESULT ControlOleObject::IsUpToDate() {
    return S_OK;
}

HRESULT ControlOleObject::GetUserClassID(CLSID* pClsid) {
    if (pClsid == nullptr) return E_POINTER;
    // IPersistStreamInit::GetClassID asks the control the same question, so a container sees one
    // class ID through both interfaces.
    return m_owner.GetClassID(pClsid);
}

HRESULT ControlOleObject::GetUserType(DWORD, LPOLESTR* pszUserType) {
    if (pszUserType == nullptr) return E_POINTER;
    *pszUserType = nullptr;
    const CString strName = m_owner.GetUserTypeName();
    // Without a name of its own the container reads the one registered for the class.
    if (strName.IsEmpty()) return OLE_S_USEREG;
    BSTR bstrName = BstrFromAnsi(strName.GetString());
    if (bstrName == nullptr) return E_OUTOFMEMORY;
    // The length leaves out the ending zero, hence cch + 1 below and the loop's <=. For "abc" cch
    // is 3: four characters are allocated and indexes 0 to 3 copied, the last being the zero.
    const UINT cch = SysStringLen(bstrName);
    // The caller frees this text with CoTaskMemFree. A BSTR comes from another allocator, so it
    // cannot be handed out itself and has to be copied.
    auto* pszCopy = static_cast<LPOLESTR>(CoTaskMemAlloc((cch + 1) * sizeof(OLECHAR)));
    if (pszCopy != nullptr)
        for (UINT i = 0; i <= cch; ++i) pszCopy[i] = bstrName[i];
    // Freed before the allocation is checked, so the failing path releases the BSTR too.
    SysFreeString(bstrName);
    if (pszCopy == nullptr) return E_OUTOFMEMORY;
    *pszUserType = pszCopy;
    return S_OK;
}

HRESULT ControlOleObject::SetExtent(DWORD dwDrawAspect, SIZEL* psizel) {
    if (dwDrawAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (psizel == nullptr) return E_INVALIDARG;
    // The size is only remembered for GetExtent, exactly as given; the window is not resized here.
    m_owner.m_cxExtent = psizel->cx;
    m_owner.m_cyExtent = psizel->cy;
    return S_OK;
}

HRESULT ControlOleObject::GetExtent(DWORD dwDrawAspect, SIZEL* psizel) {
    if (dwDrawAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (psizel == nullptr) return E_INVALIDARG;
    psizel->cx = m_owner.m_cxExtent;
    psizel->cy = m_owner.m_cyExtent;
    return S_OK;
}

HRESULT ControlOleObject::Advise(IAdviseSink*, DWORD* pdwConnection) {
    if (pdwConnection != nullptr) *pdwConnection = 0;
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT ControlOleObject::Unadvise(DWORD) {
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT ControlOleObject::EnumAdvise(IEnumSTATDATA** ppenumAdvise) {
    if (ppenumAdvise != nullptr) *ppenumAdvise = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT ControlOleObject::GetMiscStatus(DWORD, DWORD* pdwStatus) {
    if (pdwStatus == nullptr) return E_POINTER;
    *pdwStatus = m_owner.GetMiscStatus();
    return S_OK;
}

HRESULT ControlOleObject::SetColorScheme(LOGPALETTE*) {
    return E_NOTIMPL;
}

}  // namespace zplat::detail

namespace zplat::detail {

HRESULT ControlOleWindow::GetWindow(HWND* phwnd) {
    if (phwnd == nullptr) return E_POINTER;
    *phwnd = m_owner.GetSafeHwnd();
    return *phwnd != nullptr ? S_OK : E_FAIL;
}

HRESULT ControlOleWindow::ContextSensitiveHelp(BOOL) {
    return E_NOTIMPL;
}

}  // namespace zplat::detail
