/*
 * Supplies what a property frame needs to open test pages: dialog templates, their caption
 * strings, the pages and the factories that make them. A ScopedClass puts a PageFactory under a
 * CLSID, the frame creates its pages through CreateInstance, and the factory keeps a plain pointer
 * to the newest one for the test to look at. A RecordingPage sends the frame's calls through Note,
 * which logs them and turns the one named in failAt into a failure. The templates have to be
 * registered before a page's dialog is created.
 */
#include "tests/platform/proppage/ProbePages.h"

#include <gtest/gtest.h>

#include <iterator>

#include "platform/com/ResourceDirectory.h"
#include "platform/com/TaskMemory.h"
#include "platform/dialogs/ControlStyles.h"
#include "platform/dialogs/DialogTemplateRegistry.h"

namespace proppage_test {

void RegisterProbeTemplates() {
    using zplat::DialogItemKind;
    // The static's initializer runs the lambda on the first call and skips it afterwards, so every
    // fixture can call this while each template is registered once.
    static const bool bRegistered = [] {
        zplat::RegisterDialogTemplate({
            .nId = kProbeTemplate,
            .strCaption = "",
            .strFontName = "MS Sans Serif",
            .wPointSize = 8,
            .x = 0,
            .y = 0,
            .cx = 150,
            .cy = 40,
            .dwStyle = WS_CHILD,
            .dwExStyle = 0,
            .items =
                {
                    {IDC_STATIC, DialogItemKind::Static, 0, "Value:", 6, 8, 30, 8},
                    {kValueField, DialogItemKind::Edit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 42, 6,
                     45, 12},
                    {kFastRadio, DialogItemKind::AutoRadioButton, WS_GROUP | WS_TABSTOP, "Fast", 6, 24, 40,
                     10},
                },
        });
        zplat::RegisterDialogTemplate({
            .nId = kSecondTemplate,
            .strCaption = "",
            .strFontName = "MS Sans Serif",
            .wPointSize = 8,
            .x = 0,
            .y = 0,
            .cx = 210,
            .cy = 56,
            .dwStyle = WS_CHILD,
            .dwExStyle = 0,
            .items = {{IDC_STATIC, DialogItemKind::Static, 0, "The second page.", 6, 16, 120, 8}},
        });
        return true;
    }();
    (void)bRegistered;
}

void ProbePage::DoDataExchange(CDataExchange* pDX) {
    // Counted before the exchange, so a run in which the field refuses its text counts too.
    ++nExchanges;
    DDX_Text(pDX, kValueField, m_lValue);
    DDP_PostProcessing(pDX);
}

HRESULT RecordingPage::QueryInterface(REFIID riid, void** ppv) {
    *ppv = riid == IID_IUnknown || riid == IID_IPropertyPage ? static_cast<IPropertyPage*>(this) : nullptr;
    if (*ppv == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG RecordingPage::Release() {
    // Kept in a local because the member is gone once the page deletes itself.
    const ULONG nRef = --m_nRef;
    m_log.push_back("Release " + std::to_string(nRef));
    if (nRef == 0) delete this;
    return nRef;
}

RecordingPage::~RecordingPage() {
    EXPECT_EQ(m_pSite, nullptr) << "released while it still held its site";
    if (m_pSite != nullptr) m_pSite->Release();
}

HRESULT RecordingPage::Note(const std::string& call) {
    m_log.push_back(call);
    // The whole text has to match, numbers included: a failAt of "SetObjects 1" refuses the set-up
    // call but lets the later "SetObjects 0" through. An empty failAt matches no call.
    return call == m_failAt ? m_hrFailure : S_OK;
}

HRESULT RecordingPage::SetPageSite(IPropertyPageSite* pPageSite) {
    // Taking the new reference before dropping the old one keeps a site alive that is set twice.
    // The site is stored even when Note refuses the call, so it must still be cleared with null.
    if (pPageSite != nullptr) pPageSite->AddRef();
    if (m_pSite != nullptr) m_pSite->Release();
    m_pSite = pPageSite;
    return Note(pPageSite != nullptr ? "SetPageSite" : "SetPageSite null");
}

HRESULT RecordingPage::Activate(HWND, LPCRECT pRect, BOOL) {
    if (pRect != nullptr) activatedAt = *pRect;
    return Note("Activate");
}

HRESULT RecordingPage::GetPageInfo(PROPPAGEINFO* pPageInfo) {
    const HRESULT hr = Note("GetPageInfo");
    if (FAILED(hr)) return hr;
    static const char16_t kTitle[] = u"Recorded";
    // The caller owns this copy and frees it with CoTaskMemFree. The size includes the terminator:
    // 9 characters of 2 bytes, 18 in all.
    pPageInfo->pszTitle = static_cast<LPOLESTR>(CoTaskMemAlloc(sizeof kTitle));
    std::copy(std::begin(kTitle), std::end(kTitle), pPageInfo->pszTitle);
    pPageInfo->size = {120, 60};
    return S_OK;
}

HRESULT RecordingPage::Apply() {
    const HRESULT hr = Note("Apply");
    if (SUCCEEDED(hr)) bDirty = false;
    return hr;
}

HRESULT PageFactory::QueryInterface(REFIID riid, void** ppv) {
    *ppv = riid == IID_IUnknown || riid == IID_IClassFactory ? static_cast<IClassFactory*>(this) : nullptr;
    return *ppv != nullptr ? S_OK : E_NOINTERFACE;
}

HRESULT PageFactory::CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) {
    *ppv = nullptr;
    if (pOuter != nullptr) return CLASS_E_NOAGGREGATION;
    if (FAILED(hrCreate)) return hrCreate;
    ++nCreated;
    if (m_kind == Kind::Recording) {
        auto* pPage = new RecordingPage(*pLog, failAt, hrFailure);
        pLastRecording = pPage;
        const HRESULT hr = pPage->QueryInterface(riid, ppv);
        // The page starts with a count of 1 and QueryInterface makes it 2; dropping the factory's
        // own reference leaves 1 for the caller and logs "Release 1".
        pPage->Release();
        return hr;
    }
    COlePropertyPage* pPage = nullptr;
    if (m_kind == Kind::Probe) pPage = new ProbePage;
    if (m_kind == Kind::Second) pPage = new SecondPage;
    pLastPage = pPage;
    const HRESULT hr = pPage->ExternalQueryInterface(riid, ppv);
    // No interface was handed out, so nobody else could release the page.
    if (FAILED(hr)) delete pPage;
    return hr;
}

ScopedClass::ScopedClass(REFCLSID clsid, IClassFactory& factory) {
    EXPECT_EQ(S_OK,
              CoRegisterClassObject(clsid, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_dwCookie));
}

ScopedClass::~ScopedClass() {
    EXPECT_EQ(S_OK, CoRevokeClassObject(m_dwCookie));
}

}  // namespace proppage_test

// This program's resources, which the pages' captions come from.
extern "C" const zplat::ResourceDirectory* ZarnResourceDirectory() {
    using zplat::ResourceEntry;
    using zplat::ResourceType;
    static constexpr char kProbe[] = "Probe";
    static constexpr char kSecond[] = "Second";
    // The lengths leave out the terminator: 5 for "Probe", 6 for "Second".
    static const ResourceEntry kEntries[] = {
        {ResourceType::String, proppage_test::kProbeTemplate, 0x0409, kProbe, sizeof kProbe - 1},
        {ResourceType::String, proppage_test::kSecondTemplate, 0x0409, kSecond, sizeof kSecond - 1},
    };
    static const zplat::ResourceDirectory kDirectory{sizeof(ResourceEntry),
                                                     static_cast<DWORD>(std::size(kEntries)), kEntries};
    return &kDirectory;
}
