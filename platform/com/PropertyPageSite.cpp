/*
 * Carries a property page's status reports to its frame: dirty and clean replace the stored
 * status, while validate has the frame, if one is set, apply the page. The last Release deletes
 * the site.
 */
#include "platform/com/detail/PropertyPageSite.h"

#include "platform/com/detail/PropertyFrameDialog.h"

namespace zplat::detail {

HRESULT PropertyPageSite::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    *ppvObject = nullptr;
    if (riid != IID_IUnknown && riid != IID_IPropertyPageSite) return E_NOINTERFACE;
    *ppvObject = static_cast<IPropertyPageSite*>(this);
    AddRef();
    return S_OK;
}

ULONG PropertyPageSite::AddRef() {
    return ++m_dwRef;
}

ULONG PropertyPageSite::Release() {
    // Copied first, since m_dwRef is gone after the delete.
    const ULONG dwRef = --m_dwRef;
    if (dwRef == 0) delete this;
    return dwRef;
}

HRESULT PropertyPageSite::OnStatusChange(DWORD dwFlags) {
    if ((dwFlags & PROPPAGESTATUS_DIRTY) != 0) m_dwStatus = PROPPAGESTATUS_DIRTY;
    // Tested after dirty, so clean wins when both are set: flags 0x5 leave PROPPAGESTATUS_CLEAN.
    if ((dwFlags & PROPPAGESTATUS_CLEAN) != 0) m_dwStatus = PROPPAGESTATUS_CLEAN;
    if ((dwFlags & PROPPAGESTATUS_VALIDATE) != 0 && m_pFrame != nullptr) m_pFrame->ApplyPage(m_nPage);
    return S_OK;
}

HRESULT PropertyPageSite::GetLocaleID(LCID* pLocaleID) {
    if (pLocaleID == nullptr) return E_POINTER;
    *pLocaleID = m_lcid;
    return S_OK;
}

HRESULT PropertyPageSite::GetPageContainer(IUnknown** ppUnk) {
    // The caller's pointer is cleared even though the call fails.
    if (ppUnk != nullptr) *ppUnk = nullptr;
    return E_NOTIMPL;
}

HRESULT PropertyPageSite::TranslateAccelerator(MSG*) {
    return S_FALSE;
}

}  // namespace zplat::detail
