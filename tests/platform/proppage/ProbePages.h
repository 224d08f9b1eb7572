// The pages the property-page tests put in frames: COlePropertyPage classes on test templates
// (captions from this program's own resources), a page that records every call the frame makes
// and can refuse one, and class factories to register them under test CLSIDs.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/com/COlePropertyPage.h"
#include "platform/com/ComRuntime.h"

namespace proppage_test {

inline constexpr UINT kProbeTemplate = 9301;   // a value field and a radio button; caption "Probe"
inline constexpr UINT kSecondTemplate = 9302;  // a text, larger; caption "Second"
inline constexpr UINT kNoCaption = 9399;       // a string this program's resources lack
inline constexpr int kValueField = 101;
inline constexpr int kFastRadio = 102;

inline constexpr CLSID CLSID_ProbePage = {
    0x5A52B001, 0x2E6C, 0x4B7D, {0x8A, 0x11, 0x51, 0x0C, 0x7E, 0x33, 0x00, 0x01}};
inline constexpr CLSID CLSID_SecondPage = {
    0x5A52B001, 0x2E6C, 0x4B7D, {0x8A, 0x11, 0x51, 0x0C, 0x7E, 0x33, 0x00, 0x02}};
inline constexpr CLSID CLSID_RecordingPage = {
    0x5A52B001, 0x2E6C, 0x4B7D, {0x8A, 0x11, 0x51, 0x0C, 0x7E, 0x33, 0x00, 0x03}};
inline constexpr CLSID CLSID_MissingPage = {
    0x5A52B001, 0x2E6C, 0x4B7D, {0x8A, 0x11, 0x51, 0x0C, 0x7E, 0x33, 0x00, 0x04}};

// Registers the templates (once per process).
void RegisterProbeTemplates();

// Every COlePropertyPage of the tests counts itself while it lives.
inline std::atomic<int> g_nLivePages{0};

class ProbePage : public COlePropertyPage {
public:
    explicit ProbePage(UINT idDlg = kProbeTemplate, UINT idCaption = kProbeTemplate)
        : COlePropertyPage(idDlg, idCaption) {
        ++g_nLivePages;
    }
    ~ProbePage() override { --g_nLivePages; }

    long m_lValue = 5;
    int nExchanges = 0;  // DoDataExchange runs

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class SecondPage final : public ProbePage {
public:
    SecondPage() : ProbePage(kSecondTemplate, kSecondTemplate) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDP_PostProcessing(pDX); }
};

// The frame's side of a page, written down: "SetPageSite", "SetObjects 1", "GetPageInfo",
// "Activate", "Show 5", "IsPageDirty", "Apply", "Deactivate", "SetObjects 0", "SetPageSite null",
// "Release 0"... It makes no window. failAt names a call it refuses with hrFailure.
class RecordingPage final : public IPropertyPage {
public:
    RecordingPage(std::vector<std::string>& log, std::string failAt, HRESULT hrFailure)
        : m_log(log), m_failAt(std::move(failAt)), m_hrFailure(hrFailure) {}

    bool bDirty = false;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRef; }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite* pPageSite) override;
    HRESULT STDMETHODCALLTYPE Activate(HWND, LPCRECT pRect, BOOL) override;
    HRESULT STDMETHODCALLTYPE Deactivate() override { return Note("Deactivate"); }
    HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO* pPageInfo) override;
    HRESULT STDMETHODCALLTYPE SetObjects(ULONG cObjects, IUnknown**) override {
        return Note("SetObjects " + std::to_string(cObjects));
    }
    HRESULT STDMETHODCALLTYPE Show(UINT nCmdShow) override {
        return Note("Show " + std::to_string(nCmdShow));
    }
    HRESULT STDMETHODCALLTYPE Move(LPCRECT) override { return Note("Move"); }
    HRESULT STDMETHODCALLTYPE IsPageDirty() override {
        Note("IsPageDirty");
        return bDirty ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Apply() override;
    HRESULT STDMETHODCALLTYPE Help(LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) override { return S_FALSE; }

    RECT activatedAt{0, 0, 0, 0};

private:
    ~RecordingPage();
    HRESULT Note(const std::string& call);

    std::vector<std::string>& m_log;
    std::string m_failAt;
    HRESULT m_hrFailure;
    IPropertyPageSite* m_pSite = nullptr;
    ULONG m_nRef = 1;
};

// A class object for one page class: CreateInstance makes a page and hands out the interface
// asked for; the last page made stays known to the test (it is the frame's to release).
class PageFactory final : public IClassFactory {
public:
    enum class Kind { Probe, Second, Recording };
    explicit PageFactory(Kind kind) : m_kind(kind) {}

    COlePropertyPage* pLastPage = nullptr;
    RecordingPage* pLastRecording = nullptr;
    std::vector<std::string>* pLog = nullptr;  // for recording pages
    std::string failAt;                        // for recording pages
    HRESULT hrFailure = E_FAIL;
    HRESULT hrCreate = S_OK;  // a failure here: the factory makes nothing
    int nCreated = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // lives on the fixture
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    Kind m_kind;
};

// Registers a factory for the lifetime of the object.
class ScopedClass {
public:
    ScopedClass(REFCLSID clsid, IClassFactory& factory);
    ~ScopedClass();
    ScopedClass(const ScopedClass&) = delete;
    ScopedClass& operator=(const ScopedClass&) = delete;

private:
    DWORD m_dwCookie = 0;
};

}  // namespace proppage_test
