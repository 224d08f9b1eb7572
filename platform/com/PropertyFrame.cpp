// OleCreatePropertyFrame: the pages' lives around one modal frame. In the order the pages expect
// it: each is created, given its site and the objects, and asked for its title and size; the frame
// runs; then each is deactivated (when the frame's window goes), loses its objects and its site,
// and is released.
#include "platform/com/PropertyFrame.h"

#include <new>
#include <vector>

#include "platform/com/AutomationText.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/detail/PropertyFrameDialog.h"
#include "platform/com/detail/PropertyPageSite.h"

namespace {

using zplat::detail::FramePage;

// The 8-bit text of a UTF-16 one; null is "".
CString AnsiFromOle(LPCOLESTR psz) {
    if (psz == nullptr) return CString();
    BSTR bstr = SysAllocString(psz);
    if (bstr == nullptr) throw std::bad_alloc();
    CString strText;
    try {
        strText = zplat::AnsiFromBstr(bstr);
    } catch (...) {
        SysFreeString(bstr);
        throw;
    }
    SysFreeString(bstr);
    return strText;
}

void FreePageInfo(PROPPAGEINFO& info) {
    CoTaskMemFree(info.pszTitle);
    CoTaskMemFree(info.pszDocString);
    CoTaskMemFree(info.pszHelpFile);
    info.pszTitle = info.pszDocString = info.pszHelpFile = nullptr;
}

// The pages made so far; whatever way the frame ends, each is let go in the pages' order.
class PageSet {
public:
    explicit PageSet(ULONG cPages) { m_pages.reserve(cPages); }
    ~PageSet() {
        for (FramePage& page : m_pages) {
            if (page.bActivated) page.pPage->Deactivate();
            page.pPage->SetObjects(0, nullptr);
            page.pPage->SetPageSite(nullptr);
            page.pPage->Release();
            page.pSite->AttachFrame(nullptr);
            page.pSite->Release();
        }
    }
    PageSet(const PageSet&) = delete;
    PageSet& operator=(const PageSet&) = delete;

    std::vector<FramePage>& Pages() { return m_pages; }

    // Creates page nPage and sets it up; on failure the page (if made) is released at once.
    HRESULT Add(REFCLSID clsid, ULONG nPage, LCID lcid, ULONG cObjects, IUnknown** ppUnk) {
        auto* pSite = new zplat::detail::PropertyPageSite(lcid, nPage);
        IPropertyPage* pPage = nullptr;
        HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                                      reinterpret_cast<void**>(&pPage));
        if (SUCCEEDED(hr) && pPage == nullptr) hr = E_UNEXPECTED;
        if (FAILED(hr)) {
            pSite->Release();
            return hr;
        }
        // Room was reserved for every page: this does not throw.
        m_pages.push_back(FramePage{pPage, pSite, CString(), {0, 0}, false});
        FramePage& page = m_pages.back();
        if (hr = pPage->SetPageSite(pSite); FAILED(hr)) return hr;
        if (hr = pPage->SetObjects(cObjects, ppUnk); FAILED(hr)) return hr;
        PROPPAGEINFO info{sizeof(PROPPAGEINFO), nullptr, {0, 0}, nullptr, nullptr, 0};
        hr = pPage->GetPageInfo(&info);
        if (SUCCEEDED(hr)) {
            try {
                page.strTitle = AnsiFromOle(info.pszTitle);
            } catch (const std::bad_alloc&) {
                hr = E_OUTOFMEMORY;
            }
            page.size = info.size;
        }
        FreePageInfo(info);
        return hr;
    }

private:
    std::vector<FramePage> m_pages;
};

}  // namespace

HRESULT OleCreatePropertyFrame(HWND hwndOwner, UINT x, UINT y, LPCOLESTR lpszCaption, ULONG cObjects,
                               IUnknown** ppUnk, ULONG cPages, LPCLSID pPageClsID, LCID lcid, DWORD, LPVOID) {
    if (cPages == 0 || pPageClsID == nullptr || (cObjects > 0 && ppUnk == nullptr)) return E_INVALIDARG;
    CWnd* pOwner = nullptr;
    if (hwndOwner != nullptr) {
        pOwner = CWnd::FromHandle(hwndOwner);
        if (pOwner == nullptr) return E_INVALIDARG;
    }
    try {
        const CString strName = AnsiFromOle(lpszCaption);
        const CString strCaption = strName.IsEmpty() ? CString("Properties") : strName + " Properties";
        PageSet pages(cPages);
        for (ULONG i = 0; i < cPages; ++i)
            if (HRESULT hr = pages.Add(pPageClsID[i], i, lcid, cObjects, ppUnk); FAILED(hr)) return hr;

        const POINT place{static_cast<LONG>(x), static_cast<LONG>(y)};
        zplat::detail::PropertyFrameDialog frame(pOwner, place, pages.Pages());
        frame.Run(zplat::detail::MakePropertyFrameTemplate(strCaption, pages.Pages()));
        if (FAILED(frame.ActivationResult())) return frame.ActivationResult();
        return frame.WasOpened() ? S_OK : E_FAIL;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}
