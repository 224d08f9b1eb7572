// The IPropertyPage of a COlePropertyPage: a small object inside the page that forwards to it and
// shares its reference count, the way a control's interfaces share the control's.
#pragma once

#include "platform/com/ForwardingUnknown.h"
#include "platform/com/PropertyPages.h"

class COlePropertyPage;

namespace zplat::detail {

class PropertyPageInterface final : public ForwardingUnknown<IPropertyPage, COlePropertyPage> {
public:
    explicit PropertyPageInterface(COlePropertyPage& page) : ForwardingUnknown(page) {}

    HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite* pPageSite) override;
    HRESULT STDMETHODCALLTYPE Activate(HWND hWndParent, LPCRECT pRect, BOOL bModal) override;
    HRESULT STDMETHODCALLTYPE Deactivate() override;
    HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO* pPageInfo) override;
    HRESULT STDMETHODCALLTYPE SetObjects(ULONG cObjects, IUnknown** ppUnk) override;
    HRESULT STDMETHODCALLTYPE Show(UINT nCmdShow) override;
    HRESULT STDMETHODCALLTYPE Move(LPCRECT pRect) override;
    HRESULT STDMETHODCALLTYPE IsPageDirty() override;
    HRESULT STDMETHODCALLTYPE Apply() override;
    HRESULT STDMETHODCALLTYPE Help(LPCOLESTR pszHelpDir) override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* pMsg) override;
};

}  // namespace zplat::detail
