/*
 * Runs a dialog that is also a reference-counted COM property page. ExternalQueryInterface hands
 * out the embedded m_xPropertyPage, and m_dwRef decides when the page is deleted. Edits in the
 * fields travel from WindowProc through SetModifiedFlag to the page site, while OK and Cancel go
 * to the parent window as commands.
 */
#include "platform/com/COlePropertyPage.h"

#include "platform/com/ModuleState.h"
#include "platform/com/Resources.h"
#include "platform/dialogs/ControlWindow.h"
#include "platform/dialogs/DialogState.h"

IMPLEMENT_DYNAMIC(COlePropertyPage, CDialog)

COlePropertyPage::COlePropertyPage(UINT idDlg, UINT idCaption)
    : CDialog(idDlg),
      m_xPropertyPage(*this),
      m_idCaption(idCaption),
      m_hResources(AfxGetModuleState()->m_hCurrentResourceHandle) {}

COlePropertyPage::~COlePropertyPage() {
    // The window goes first, while this class's overrides, objects and site are still in place for
    // messages sent during destruction.
    if (m_hWnd != nullptr) DestroyWindow();
    ReleaseObjects();
    SetPageSite(nullptr);
}

ULONG COlePropertyPage::ExternalAddRef() {
    return ++m_dwRef;
}

ULONG COlePropertyPage::ExternalRelease() {
    if (m_dwRef == 0) return 0;  // never counted: its maker's to delete
    const ULONG dwRef = --m_dwRef;
    // OnFinalRelease may delete the page, so the result comes from the local dwRef and no member
    // is read afterwards.
    if (dwRef == 0) OnFinalRelease();
    return dwRef;
}

HRESULT COlePropertyPage::ExternalQueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    *ppvObject = nullptr;
    if (riid != IID_IUnknown && riid != IID_IPropertyPage) return E_NOINTERFACE;
    *ppvObject = static_cast<IPropertyPage*>(&m_xPropertyPage);
    ExternalAddRef();
    return S_OK;
}

void COlePropertyPage::OnFinalRelease() {
    zplat::DeleteFactoryObject(this);
}

LPDISPATCH* COlePropertyPage::GetObjectArray(ULONG* pnObjects) {
    if (pnObjects != nullptr) *pnObjects = static_cast<ULONG>(m_objects.size());
    // data() of an empty vector need not be null, so the empty case is answered explicitly.
    return m_objects.empty() ? nullptr : m_objects.data();
}

void COlePropertyPage::SetModifiedFlag(BOOL bModified) {
    m_bDirty = bModified != FALSE;
    if (m_pPageSite != nullptr)
        m_pPageSite->OnStatusChange(m_bDirty ? PROPPAGESTATUS_DIRTY : PROPPAGESTATUS_CLEAN);
}

CString COlePropertyPage::GetCaption() {
    // LoadStringA cuts a string to the buffer; a longer buffer is tried until the string fits.
    std::vector<char> buffer(256);
    for (;;) {
        const int nCopied =
            LoadStringA(m_hResources, m_idCaption, buffer.data(), static_cast<int>(buffer.size()));
        // The count leaves out the terminator, so 255 from a 256-byte buffer may mean a cut
        // string, and 512 is tried next. A missing string gives 0 and ends the loop at once with
        // an empty caption. Growth stops at 65536 bytes, where a longer text stays cut.
        if (nCopied < static_cast<int>(buffer.size()) - 1 || buffer.size() >= 0x10000)
            return CString(buffer.data());
        buffer.resize(buffer.size() * 2);
    }
}

void COlePropertyPage::DoDataExchange(CDataExchange* pDX) {
    DDP_PostProcessing(pDX);
}

void COlePropertyPage::OnOK() {
    // The base OnOK is not called, so the page does not close itself; without a parent nothing
    // happens.
    if (CWnd* pFrame = GetParent()) pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void COlePropertyPage::OnCancel() {
    if (CWnd* pFrame = GetParent()) pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

LRESULT COlePropertyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The user's changes to the fields, not the ones data exchange makes while it writes them.
    if (message == WM_COMMAND && lParam != 0 && State().nLockout == 0) {
        const WORD wCode = HIWORD(static_cast<DWORD>(wParam));
        const zplat::ControlWindow* pControl = State().ControlOf(reinterpret_cast<HWND>(lParam));
        // Among buttons, just the automatic radio kind marks the page here; clicks on other kinds
        // leave the flag alone.
        if (pControl != nullptr &&
            (wCode == EN_CHANGE || wCode == CBN_SELCHANGE || wCode == CBN_EDITCHANGE ||
             (wCode == BN_CLICKED && pControl->Kind() == zplat::DialogItemKind::AutoRadioButton))) {
            SetModifiedFlag(TRUE);
        }
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void COlePropertyPage::SetPageSite(IPropertyPageSite* pPageSite) {
    // The new site is referenced before the old one is released, so setting the same site again
    // cannot drop its last reference.
    if (pPageSite != nullptr) pPageSite->AddRef();
    IPropertyPageSite* pOld = m_pPageSite;
    m_pPageSite = pPageSite;
    if (pOld != nullptr) pOld->Release();
}

void COlePropertyPage::ReleaseObjects() {
    // Emptied first: an object whose release reaches the page again finds nothing to release twice.
    std::vector<LPDISPATCH> objects;
    objects.swap(m_objects);
    for (LPDISPATCH pObject : objects) pObject->Release();
}

void DDP_PostProcessing(CDataExchange*) {}
