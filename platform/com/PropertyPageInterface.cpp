// IPropertyPage of a COlePropertyPage: the frame's calls, made on the page's own thread, turned
// into the page's dialog (Activate, Show, Move, Deactivate) and its data exchange (Apply).
#include "platform/com/AutomationText.h"
#include "platform/com/COlePropertyPage.h"
#include "platform/com/TaskMemory.h"
#include "platform/dialogs/DialogTemplateRegistry.h"
#include "platform/dialogs/DialogUnits.h"
#include "platform/loop/WindowStyles.h"

namespace zplat::detail {

namespace {

// The text in a block of the task allocator, as UTF-16.
LPOLESTR TaskMemoryText(const CString& strText) {
    BSTR bstr = BstrFromAnsi(strText.GetString());
    if (bstr == nullptr) return nullptr;
    const UINT cch = SysStringLen(bstr);
    auto* psz = static_cast<LPOLESTR>(CoTaskMemAlloc((cch + 1) * sizeof(OLECHAR)));
    if (psz != nullptr)
        for (UINT i = 0; i <= cch; ++i) psz[i] = bstr[i];
    SysFreeString(bstr);
    return psz;
}

HRESULT PlaceWindow(CWnd& window, const RECT& rect) {
    return window.SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                               SWP_NOZORDER | SWP_NOACTIVATE)
               ? S_OK
               : E_FAIL;
}

}  // namespace

HRESULT PropertyPageInterface::SetPageSite(IPropertyPageSite* pPageSite) {
    m_owner.SetPageSite(pPageSite);
    return S_OK;
}

HRESULT PropertyPageInterface::Activate(HWND hWndParent, LPCRECT pRect, BOOL) {
    if (pRect == nullptr) return E_POINTER;
    CWnd* pParent = CWnd::FromHandle(hWndParent);
    if (pParent == nullptr) return E_INVALIDARG;
    if (m_owner.m_hWnd != nullptr) return E_UNEXPECTED;  // active already
    try {
        // Made hidden, as a child page's template says; the frame shows it.
        if (!m_owner.Create(m_owner.GetTemplateID(), pParent)) return E_FAIL;
    } catch (const std::bad_alloc&) {
        if (m_owner.m_hWnd != nullptr) m_owner.DestroyWindow();
        return E_OUTOFMEMORY;
    }
    return PlaceWindow(m_owner, *pRect);
}

HRESULT PropertyPageInterface::Deactivate() {
    if (m_owner.m_hWnd != nullptr) m_owner.DestroyWindow();
    return S_OK;
}

HRESULT PropertyPageInterface::GetPageInfo(PROPPAGEINFO* pPageInfo) {
    if (pPageInfo == nullptr) return E_POINTER;
    *pPageInfo = PROPPAGEINFO{sizeof(PROPPAGEINFO), nullptr, {0, 0}, nullptr, nullptr, 0};
    try {
        DialogTemplate pageTemplate;
        if (!FindDialogTemplate(m_owner.GetTemplateID(), pageTemplate)) return E_FAIL;
        const RECT size = DialogUnitsToPixels(0, 0, pageTemplate.cx, pageTemplate.cy);
        LPOLESTR pszTitle = TaskMemoryText(m_owner.GetCaption());
        if (pszTitle == nullptr) return E_OUTOFMEMORY;
        pPageInfo->pszTitle = pszTitle;
        pPageInfo->size = {size.right, size.bottom};
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT PropertyPageInterface::SetObjects(ULONG cObjects, IUnknown** ppUnk) {
    if (cObjects > 0 && ppUnk == nullptr) return E_POINTER;
    // All or nothing: the objects the page had stay until every new one is taken.
    std::vector<LPDISPATCH> objects;
    HRESULT hr = S_OK;
    try {
        objects.reserve(cObjects);
        for (ULONG i = 0; i < cObjects && SUCCEEDED(hr); ++i) {
            LPDISPATCH pObject = nullptr;
            hr = ppUnk[i] == nullptr
                     ? E_POINTER
                     : ppUnk[i]->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pObject));
            if (SUCCEEDED(hr)) objects.push_back(pObject);
        }
    } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
    }
    if (FAILED(hr)) {
        for (LPDISPATCH pObject : objects) pObject->Release();
        return hr;
    }
    m_owner.ReleaseObjects();
    m_owner.m_objects.swap(objects);
    return S_OK;
}

HRESULT PropertyPageInterface::Show(UINT nCmdShow) {
    if (m_owner.m_hWnd == nullptr) return E_UNEXPECTED;
    m_owner.ShowWindow(static_cast<int>(nCmdShow));
    return S_OK;
}

HRESULT PropertyPageInterface::Move(LPCRECT pRect) {
    if (pRect == nullptr) return E_POINTER;
    if (m_owner.m_hWnd == nullptr) return E_UNEXPECTED;
    return PlaceWindow(m_owner, *pRect);
}

HRESULT PropertyPageInterface::IsPageDirty() {
    return m_owner.IsModified() ? S_OK : S_FALSE;
}

HRESULT PropertyPageInterface::Apply() {
    try {
        // Without a window there are no fields to read: the members are what is applied.
        // A refused field has been complained about and has the focus; the page stays changed.
        if (m_owner.m_hWnd != nullptr && !m_owner.UpdateData(TRUE)) return E_FAIL;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (m_owner.IsModified()) m_owner.SetModifiedFlag(FALSE);
    return S_OK;
}

HRESULT PropertyPageInterface::Help(LPCOLESTR) {
    return E_NOTIMPL;
}

HRESULT PropertyPageInterface::TranslateAccelerator(MSG*) {
    return S_FALSE;  // the page has no keys of its own
}

}  // namespace zplat::detail
