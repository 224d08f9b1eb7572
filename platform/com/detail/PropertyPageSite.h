// The site a property frame gives each of its pages: how a page tells the frame it changed or
// wants to be applied now, and which locale the frame runs in. It is counted, since a page may
// hold it longer than the frame lasts; once the frame has ended it answers without a frame.
#pragma once

#include <atomic>

#include "platform/com/PropertyPages.h"

namespace zplat::detail {

class PropertyFrameDialog;

class PropertyPageSite final : public IPropertyPageSite {
public:
    // One reference, the frame's.
    PropertyPageSite(LCID lcid, ULONG nPage) : m_lcid(lcid), m_nPage(nPage) {}
    PropertyPageSite(const PropertyPageSite&) = delete;
    PropertyPageSite& operator=(const PropertyPageSite&) = delete;

    // The frame's dialog while it is open; null before and after.
    void AttachFrame(PropertyFrameDialog* pFrame) { m_pFrame = pFrame; }
    // What the page said last: PROPPAGESTATUS_DIRTY or PROPPAGESTATUS_CLEAN, 0 before it said either.
    DWORD LastStatus() const { return m_dwStatus; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // DIRTY and CLEAN are kept; VALIDATE applies the page at once when it is dirty.
    HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE GetLocaleID(LCID* pLocaleID) override;
    // E_NOTIMPL: the frame offers no container.
    HRESULT STDMETHODCALLTYPE GetPageContainer(IUnknown** ppUnk) override;
    // S_FALSE: the frame has no keys of its own for a page.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* pMsg) override;

private:
    ~PropertyPageSite() = default;

    std::atomic<ULONG> m_dwRef{1};
    LCID m_lcid;
    ULONG m_nPage;
    PropertyFrameDialog* m_pFrame = nullptr;
    DWORD m_dwStatus = 0;
};

}  // namespace zplat::detail
