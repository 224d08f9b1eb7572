// COlePropertyPage: a dialog that a property frame shows as one of its pages, built on a child
// dialog template and titled by a string of the module's resources. It is a COM object
// (IPropertyPage, PropertyPageInterface.h): a page made by its class factory lives while the frame
// holds it and goes with the last reference.
#pragma once

#include <vector>

#include "platform/com/Dispatch.h"
#include "platform/com/FactoryObject.h"
#include "platform/com/PropertyPageInterface.h"
#include "platform/dialogs/CDialog.h"

class COlePropertyPage : public CDialog, public zplat::FactoryObject {
    DECLARE_DYNAMIC(COlePropertyPage)

public:
    // idDlg: the page's dialog template (a WS_CHILD one, registered by id); idCaption: the string
    // of the module's resources that titles the page. The module whose state is current now is
    // the one whose resources hold the caption (a class factory makes the page inside its module).
    COlePropertyPage(UINT idDlg, UINT idCaption);
    // Lets go of the site and the objects, and destroys the window while the object is still a page.
    ~COlePropertyPage() override;

    // The COM identity: IUnknown and IPropertyPage. Not counted until the first reference; the last
    // Release deletes the page (made with new, by its factory). A page never referenced is its
    // maker's to delete.
    ULONG ExternalAddRef();
    ULONG ExternalRelease();
    HRESULT ExternalQueryInterface(REFIID riid, void** ppvObject);
    IUnknown* GetControllingUnknown() override { return &m_xPropertyPage; }
    IPropertyPage* GetPropertyPage() { return &m_xPropertyPage; }

    // The objects the frame gave the page (SetObjects), each as its IDispatch, held by the page
    // until the next SetObjects. The array stays the page's.
    LPDISPATCH* GetObjectArray(ULONG* pnObjects);
    // Marks the page as changed (the frame applies it on OK or Apply) or unchanged, and tells the
    // site: PROPPAGESTATUS_DIRTY, or PROPPAGESTATUS_CLEAN. A change the user makes in one of the
    // page's fields (typing, choosing an entry, checking a radio button) marks it too.
    void SetModifiedFlag(BOOL bModified = TRUE);
    BOOL IsModified() const { return m_bDirty ? TRUE : FALSE; }
    IPropertyPageSite* GetPageSite() const { return m_pPageSite; }
    UINT GetCaptionID() const { return m_idCaption; }

    // The title on the page's tab. The one place the caption is looked up: string idCaption of the
    // resources of the module the page was made in (LoadStringA); empty when it has none. A page
    // may answer otherwise.
    virtual CString GetCaption();

protected:
    // The page's data exchange ends with DDP_PostProcessing; the base has nothing before it.
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter and Escape in the page, and its close, are the frame's OK and Cancel: the page hands
    // the command to the window it sits in.
    void OnOK() override;
    void OnCancel() override;
    // The last reference went: deletes the page; a page its factory made then gives its
    // module's lock back.
    virtual void OnFinalRelease();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class zplat::detail::PropertyPageInterface;
    void SetPageSite(IPropertyPageSite* pPageSite);
    void ReleaseObjects();

    zplat::detail::PropertyPageInterface m_xPropertyPage;
    UINT m_idCaption;
    HINSTANCE m_hResources;  // where the caption is found
    IPropertyPageSite* m_pPageSite = nullptr;
    std::vector<LPDISPATCH> m_objects;
    ULONG m_dwRef = 0;
    bool m_bDirty = false;
};

// Marks the end of a page's data exchange, after its fields. The page's values reach the objects
// through its own code, so there is nothing left to do here.
void DDP_PostProcessing(CDataExchange* pDX);
