// The property frame's modal dialog: a tab per page along the top, the pages' area, and OK,
// Cancel and Apply. Its template is made for the pages' titles and sizes each time a frame opens
// and registered under IDD_PROPERTY_FRAME (PropertyFrame.h), so that presenters know the frame by
// that id; the pages are child dialogs of its window.
#pragma once

#include <mutex>
#include <vector>

#include "platform/com/PropertyPages.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/DialogTemplate.h"

namespace zplat::detail {

class PropertyPageSite;

// One page of the frame, as the frame holds it.
struct FramePage {
    IPropertyPage* pPage = nullptr;     // one reference
    PropertyPageSite* pSite = nullptr;  // one reference
    CString strTitle;
    SIZE size{0, 0};          // pixels, as the page gave it
    bool bActivated = false;  // its window exists (Activate succeeded, no Deactivate yet)
};

// The template of a frame captioned strCaption for these pages, under IDD_PROPERTY_FRAME.
DialogTemplate MakePropertyFrameTemplate(const CString& strCaption, const std::vector<FramePage>& pages);

class PropertyFrameDialog final : public CDialog {
public:
    // The frame shows at place (pixels from the owner's top left corner; from the screen's without
    // an owner). The pages stay the caller's.
    PropertyFrameDialog(CWnd* pOwner, POINT place, std::vector<FramePage>& pages);

    // Registers the template and runs the frame modally; the first page is activated before it
    // shows. Returns DoModal's result. Every page is deactivated when the frame's window goes.
    INT_PTR Run(const DialogTemplate& frameTemplate);
    // Whether the frame opened, and why not when its first page could not be activated.
    bool WasOpened() const { return m_bOpened; }
    HRESULT ActivationResult() const { return m_hrActivation; }

    // Applies the page when it says it is dirty. False when its Apply failed: the frame shows that
    // page then, and stays open.
    bool ApplyPage(ULONG nPage);

protected:
    BOOL OnInitDialog() override;
    // Applies every dirty page; closes only when all of them took their values.
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HRESULT ShowPage(ULONG nPage);
    bool ApplyAll();
    void DeactivatePages();
    void UpdateTabs();

    std::vector<FramePage>& m_pages;
    POINT m_place;
    ULONG m_nActive;
    bool m_bOpened = false;
    HRESULT m_hrActivation = S_OK;
    // Held from the template's registration until the window has copied it (WM_CREATE), so that
    // frames opening on two threads at once each get their own template.
    std::unique_lock<std::mutex> m_templateLock;
};

}  // namespace zplat::detail
