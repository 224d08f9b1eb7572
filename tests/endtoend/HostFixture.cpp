/*
 * Drives the control as an automation host would: it loads and registers the built module, creates
 * the control by its ProgID, activates it in a host window and calls its methods through
 * IDispatch. Arguments are wrapped as VARIANTs; a call by name looks up the DISPID, reverses the
 * arguments, invokes, and returns an Answer with the result, error index and exception text.
 * Expect adds a check for success and turns the result into a number. Construction must follow its
 * order, since registration precedes the ProgID lookup, and teardown releases the control before
 * the module is unloaded.
 */
#include "tests/endtoend/HostFixture.h"

#include <cstdlib>
#include <string>

#include "platform/com/AutomationText.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/ModuleLoading.h"
#include "platform/com/OleWindow.h"

namespace zarn::endtoend {

namespace {

constexpr const char16_t* kProgId = u"ZARNDATAMANAGER.ZARNDataManagerCtrl.1";

}  // namespace

Arg::Arg(const char16_t* psz) : m_bOwned(true) {
    VariantInit(&m_v);
    m_v.vt = VT_BSTR;
    // A null psz stays a null BSTR, which automation treats as an empty string.
    m_v.bstrVal = psz != nullptr ? SysAllocString(psz) : nullptr;
}
Arg::Arg(SHORT n) {
    VariantInit(&m_v);
    m_v.vt = VT_I2;
    m_v.iVal = n;
}
Arg::Arg(LONG n) {
    VariantInit(&m_v);
    m_v.vt = VT_I4;
    m_v.lVal = n;
}
Arg::Arg(LONGLONG n) {
    VariantInit(&m_v);
    m_v.vt = VT_I8;
    m_v.llVal = n;
}
Arg::Arg(double d) {
    VariantInit(&m_v);
    m_v.vt = VT_R8;
    m_v.dblVal = d;
}
// The VARIANT keeps the caller's pointer, so the variable must outlive the call. A null pointer is
// passed on as it is, which lets a test send a null reference.
Arg Arg::ByRef(SHORT* p) {
    Arg a;
    a.m_v.vt = VT_BYREF | VT_I2;
    a.m_v.piVal = p;
    return a;
}
Arg Arg::ByRef(LONG* p) {
    Arg a;
    a.m_v.vt = VT_BYREF | VT_I4;
    a.m_v.plVal = p;
    return a;
}
// Takes the VARIANT bit for bit, without duplicating a string or object it refers to.
Arg Arg::Of(VARIANT v) {
    Arg a;
    a.m_v = v;
    return a;
}
// Braced argument lists copy each Arg into the vector, so owned text needs its own BSTR here; a
// plain copy would have two destructors free the same string.
Arg::Arg(const Arg& other) : m_bOwned(other.m_bOwned) {
    VariantInit(&m_v);
    if (m_bOwned) {
        VariantCopy(&m_v, &other.m_v);
    } else {
        m_v = other.m_v;
    }
}
Arg::~Arg() {
    if (m_bOwned) VariantClear(&m_v);
}

HostFixture::HostFixture() : m_clockScope(clock) {
    EXPECT_FALSE(m_folder.Path().empty());
    // Set before the module is loaded and registered, so that registration and the ProgID lookup
    // see this fixture's own folder.
    setenv("ZARN_REGISTRY", (m_folder.Path() / "registry.db").c_str(), 1);
    // The module opens its error log when it is first loaded: in the build tree, not at home.
    setenv("ZARN_ERROR_LOG", ZARN_TEST_ERROR_LOG, 0);
    EXPECT_TRUE(hostWindow.CreateTargetWindow(nullptr, "host main window"));
    tools.tools["CommunicationLayer"] = static_cast<CZARN_OleWndEx*>(&processor);
    tools.tools["MAINFRAMEWND"] = static_cast<CWnd*>(&hostWindow);

    // Register the module where it was built, then create the control by its ProgID.
    m_hModule = LoadLibraryA(ZARN_MODULE_PATH);
    EXPECT_NE(m_hModule, nullptr) << zplat::LastLoadError();
    EXPECT_EQ(CallExport("DllRegisterServer"), S_OK);
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(kProgId, &clsid), S_OK);
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&pDispatch)),
              S_OK);
    // The EXPECT checks above do not stop the constructor, so this return keeps the calls below
    // off a null pointer.
    if (pDispatch == nullptr) return;
    EXPECT_EQ(pDispatch->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&pOleObject)), S_OK);
    // The container gives the site first (none here), then activates the control in its window.
    EXPECT_EQ(pOleObject->SetClientSite(nullptr), S_OK);
    const RECT place{0, 0, 10, 10};
    EXPECT_EQ(
        pOleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, hostWindow.GetSafeHwnd(), &place),
        S_OK);
}

HostFixture::~HostFixture() {
    // The final Release runs code inside the module, so it must come before FreeLibrary.
    ReleaseControl();
    if (m_hModule != nullptr) FreeLibrary(m_hModule);
    unsetenv("ZARN_REGISTRY");
}

void HostFixture::ReleaseControl() {
    if (pOleObject != nullptr) pOleObject->Release();
    pOleObject = nullptr;
    if (pDispatch != nullptr) pDispatch->Release();
    pDispatch = nullptr;
}

HRESULT HostFixture::CallExport(const char* pszName) {
    auto pfn = reinterpret_cast<HRESULT (*)()>(GetProcAddress(m_hModule, pszName));
    // A missing export gives E_NOTIMPL, which fails the caller's comparison with S_OK.
    return pfn != nullptr ? pfn() : E_NOTIMPL;
}

DISPID HostFixture::Id(const char16_t* pszName) {
    DISPID dispid = DISPID_UNKNOWN;
    auto* pszCopy = const_cast<LPOLESTR>(pszName);
    EXPECT_EQ(pDispatch->GetIDsOfNames(IID_NULL, &pszCopy, 1, LOCALE_USER_DEFAULT, &dispid), S_OK)
        << std::string(pszName, pszName + std::char_traits<char16_t>::length(pszName));
    return dispid;
}

// Named DISPIDs pair with the front of rgvarg, so named[0] belongs to the last entry of args. The
// same reversal applies to nArgErr: with three arguments, index 0 is the third and index 1 the
// second.
Answer HostFixture::CallId(DISPID dispid, std::vector<Arg> args, WORD wFlags, std::vector<DISPID> named) {
    // rgvarg holds the arguments last to first.
    std::vector<VARIANT> rgvarg;
    // These are shallow copies; args owns the strings and lives until Invoke has returned.
    for (auto it = args.rbegin(); it != args.rend(); ++it) rgvarg.push_back(it->Get());
    DISPPARAMS params{rgvarg.empty() ? nullptr : rgvarg.data(), named.empty() ? nullptr : named.data(),
                      static_cast<UINT>(rgvarg.size()), static_cast<UINT>(named.size())};
    return Invoke(dispid, IID_NULL, wFlags, &params);
}

Answer HostFixture::Invoke(DISPID dispid, REFIID riid, WORD wFlags, DISPPARAMS* pParams) {
    Answer answer;
    VariantInit(&answer.result);
    answer.hr = pDispatch->Invoke(dispid, riid, LOCALE_USER_DEFAULT, wFlags, pParams, &answer.result,
                                  &answer.excep, &answer.nArgErr);
    answer.strSource = zplat::AnsiFromBstr(answer.excep.bstrSource).GetString();
    answer.strDescription = zplat::AnsiFromBstr(answer.excep.bstrDescription).GetString();
    SysFreeString(answer.excep.bstrSource);
    SysFreeString(answer.excep.bstrDescription);
    SysFreeString(answer.excep.bstrHelpFile);
    // The texts were copied above and the BSTRs freed, so clearing the pointers keeps the returned
    // Answer from carrying dangling ones. The result VARIANT is left for the caller to clear.
    answer.excep.bstrSource = answer.excep.bstrDescription = answer.excep.bstrHelpFile = nullptr;
    return answer;
}

Answer HostFixture::Call(const char16_t* pszName, std::vector<Arg> args) {
    return CallId(Id(pszName), std::move(args));
}

LONGLONG HostFixture::Expect(const char16_t* pszName, std::vector<Arg> args) {
    Answer answer = Call(pszName, std::move(args));
    EXPECT_EQ(answer.hr, S_OK) << std::string(pszName, pszName + std::char_traits<char16_t>::length(pszName));
    VARIANT asNumber;
    VariantInit(&asNumber);
    // A method without a return value leaves VT_EMPTY, reported as 0, so a 0 from here does not
    // tell the two apart.
    if (answer.result.vt == VT_EMPTY) return 0;
    EXPECT_EQ(VariantChangeType(&asNumber, &answer.result, 0, VT_I8), S_OK);
    VariantClear(&answer.result);
    return asNumber.llVal;
}

void HostFixture::LoadDescription(const char16_t* pszText) {
    // The address travels as a plain integer without a type, so the cast to the base class must
    // come first to pass the address of that base part.
    Expect(u"SetCommonTools",
           {Arg(static_cast<LONGLONG>(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools))))});
    Expect(u"ExtractVariableFromCsvData", {Arg(pszText)});
}

HWND HostFixture::ControlWindow() {
    IOleWindow* pWindow = nullptr;
    EXPECT_EQ(pDispatch->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&pWindow)), S_OK);
    HWND hwnd = nullptr;
    if (pWindow != nullptr) {
        EXPECT_EQ(pWindow->GetWindow(&hwnd), S_OK);
        pWindow->Release();
    }
    return hwnd;
}

}  // namespace zarn::endtoend
