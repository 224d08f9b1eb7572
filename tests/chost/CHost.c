/* A host written in C99 that knows the control only through zarn/zarn_com.h: it loads the built
 * module and registers it into a registry of its own, creates the control by ProgID, activates it
 * in a window of its own with a client site written in C, loads a description and calls the
 * methods that need no host tools through IDispatch, reads the texts of failing calls, sends the
 * registered messages, saves the control's data into a memory stream, runs the loop on timers,
 * and lets everything go, then unregisters the module. Time is the loop's manual clock
 * (CHostClock.cpp), so no step waits. It prints every check that fails and ends with 1 then,
 * else 0; its arguments are ignored. */
#define _POSIX_C_SOURCE 200809L /* setenv */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tests/chost/CHostSupport.h"
#include "zarn/zarn_com.h"

static const char kProgId[] = "ZARNDATAMANAGER.ZARNDataManagerCtrl.1";

/* ---- The host's client site: a C object the control calls back ---------------------------- */

typedef struct HostSite {
    IOleClientSite site; /* first: a pointer to the interface is one to the object */
    ULONG cRef;
} HostSite;

static HRESULT STDMETHODCALLTYPE SiteQueryInterface(IOleClientSite* This, REFIID riid, void** ppvObject) {
    if (ppvObject == NULL) return E_POINTER;
    if (IsEqualIID(riid, &IID_IUnknown) || IsEqualIID(riid, &IID_IOleClientSite)) {
        *ppvObject = This;
        This->lpVtbl->AddRef(This);
        return S_OK;
    }
    *ppvObject = NULL;
    return E_NOINTERFACE;
}

static ULONG STDMETHODCALLTYPE SiteAddRef(IOleClientSite* This) {
    return ++((HostSite*)This)->cRef;
}

static ULONG STDMETHODCALLTYPE SiteRelease(IOleClientSite* This) {
    return --((HostSite*)This)->cRef;
}

static HRESULT STDMETHODCALLTYPE SiteSaveObject(IOleClientSite* This) {
    (void)This;
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE SiteGetMoniker(IOleClientSite* This, DWORD dwAssign, DWORD dwWhichMoniker,
                                                IMoniker** ppmk) {
    (void)This;
    (void)dwAssign;
    (void)dwWhichMoniker;
    if (ppmk != NULL) *ppmk = NULL;
    return E_NOTIMPL;
}

static HRESULT STDMETHODCALLTYPE SiteGetContainer(IOleClientSite* This, IOleContainer** ppContainer) {
    (void)This;
    if (ppContainer != NULL) *ppContainer = NULL;
    return E_NOINTERFACE;
}

static HRESULT STDMETHODCALLTYPE SiteShowObject(IOleClientSite* This) {
    (void)This;
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE SiteOnShowWindow(IOleClientSite* This, BOOL fShow) {
    (void)This;
    (void)fShow;
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE SiteRequestNewObjectLayout(IOleClientSite* This) {
    (void)This;
    return E_NOTIMPL;
}

static const IOleClientSiteVtbl kSiteVtbl = {
    SiteQueryInterface, SiteAddRef,       SiteRelease,
    SiteSaveObject,     SiteGetMoniker,   SiteGetContainer,
    SiteShowObject,     SiteOnShowWindow, SiteRequestNewObjectLayout};

/* ---- The host's window ------------------------------------------------------------------- */

typedef struct HostWindow {
    int nCreate;
    int nDestroy;
    int nNcDestroy;
    int nTimer;
    int nPosted;
    LRESULT lAnswerToCreate;
} HostWindow;

#define WM_HOST_POSTED (WM_USER + 1)
#define WM_HOST_SENT (WM_USER + 2)
#define HOST_TIMER 7
#define HOST_TICKS 3

static LRESULT HostWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, void* pContext) {
    HostWindow* pHost = (HostWindow*)pContext;
    switch (uMsg) {
        case WM_CREATE:
            ++pHost->nCreate;
            return pHost->lAnswerToCreate;
        case WM_DESTROY:
            ++pHost->nDestroy;
            return 0;
        case WM_NCDESTROY:
            ++pHost->nNcDestroy;
            return 0;
        case WM_TIMER:
            if (wParam == HOST_TIMER && ++pHost->nTimer == HOST_TICKS) {
                KillTimer(hWnd, HOST_TIMER);
                PostQuitMessage(HOST_TICKS);
            }
            return 0;
        case WM_HOST_POSTED:
            if (wParam == 5 && lParam == 6) ++pHost->nPosted;
            return 0;
        case WM_HOST_SENT:
            return (LRESULT)(wParam + 90);
        default:
            return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
}

static int g_nTimerProcCalls = 0;

static void CountingTimerProc(HWND hWnd, UINT uMsg, UINT_PTR idEvent, DWORD dwTime) {
    (void)hWnd;
    (void)dwTime;
    if (uMsg == WM_TIMER && idEvent == 8) ++g_nTimerProcCalls;
}

static BOOL ThreeTimerProcCalls(void* pContext) {
    (void)pContext;
    return g_nTimerProcCalls >= 3 ? TRUE : FALSE;
}

/* ---- The steps --------------------------------------------------------------------------- */

static void CheckTextAndVariants(void) {
    static const OLECHAR kAbc[] = {'a', 'b', 'c', 0};
    BSTR bstr = SysAllocString(kAbc);
    BSTR bstrBytes = SysAllocStringByteLen("xyz", 3);
    VARIANT v;
    VARIANT copy;
    CHECK(bstr != NULL && SysStringLen(bstr) == 3 && SysStringByteLen(bstr) == 6 && bstr[3] == 0);
    CHECK(bstrBytes != NULL && SysStringByteLen(bstrBytes) == 3 && SysStringLen(bstrBytes) == 1);
    CHECK(SysReAllocString(&bstr, kAbc + 1) == TRUE && SysStringLen(bstr) == 2 && bstr[0] == 'b');
    CHECK(SysStringLen(NULL) == 0);
    SysFreeString(bstrBytes);
    SysFreeString(NULL);

    /* A variant owns its text: VariantClear frees it, VariantCopy copies it. */
    VariantInit(&v);
    VariantInit(&copy);
    CHECK(V_VT(&v) == VT_EMPTY);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = bstr;
    CHECK_HR(S_OK, VariantCopy(&copy, &v));
    CHECK(V_VT(&copy) == VT_BSTR && V_BSTR(&copy) != bstr && SysStringLen(V_BSTR(&copy)) == 2);
    CHECK_HR(S_OK, VariantClear(&copy));
    CHECK(V_VT(&copy) == VT_EMPTY);
    CHECK_HR(S_OK, VariantClear(&v));
    CHECK_HR(E_INVALIDARG, VariantClear(NULL));

    /* Coercion: text to a number; a number too large for its target. */
    v = TextArg("1234");
    CHECK_HR(S_OK, VariantChangeType(&v, &v, 0, VT_I4));
    CHECK(V_VT(&v) == VT_I4 && V_I4(&v) == 1234);
    v = LongArg(70000);
    CHECK_HR(DISP_E_OVERFLOW, VariantChangeType(&copy, &v, 0, VT_I2));
    CHECK(V_VT(&copy) == VT_EMPTY);
    CHECK_HR(S_OK, VariantChangeTypeEx(&copy, &v, LOCALE_USER_DEFAULT, 0, VT_R8));
    CHECK(V_VT(&copy) == VT_R8 && V_R8(&copy) == 70000.0);

    CHECK(IsEqualGUID(&IID_IDispatch, &IID_IDispatch) == TRUE);
    CHECK(IsEqualIID(&IID_IDispatch, &IID_IUnknown) == FALSE);
}

static void CheckSetUpAndLoadErrors(void) {
    char szReason[256];
    char szCut[5];
    /* Nothing needs them; each thread counts its calls. */
    CHECK_HR(S_OK, CoInitialize(NULL));
    CHECK_HR(S_FALSE, CoInitializeEx(NULL, COINIT_APARTMENTTHREADED));
    CoUninitialize();
    CoUninitialize();
    CoUninitialize(); /* one too many does nothing */
    CHECK_HR(S_OK, CoInitialize(NULL));

    CHECK(LoadLibraryA("./no-such-module.OCX") == NULL);
    CHECK(ZarnGetLastLoadError(szReason, sizeof szReason) > 0 && strstr(szReason, "LoadLibraryA") != NULL);
    CHECK(ZarnGetLastLoadError(szCut, sizeof szCut) == sizeof szCut && strlen(szCut) == sizeof szCut - 1);
    CHECK(ZarnGetLastLoadError(NULL, 10) == 0);
    CHECK(GetModuleFileNameA(NULL, szReason, sizeof szReason) > 0 &&
          strstr(szReason, "c_host_tests") != NULL);
}

/* Calls an export of the module the way zarn-regsvr does. */
static HRESULT CallExport(const char* pszExport) {
    HMODULE hModule = LoadLibraryA(ZARN_MODULE_PATH);
    HRESULT (*pfnExport)(void) = NULL;
    HRESULT hr = E_FAIL;
    CHECK(hModule != NULL);
    if (hModule == NULL) return hr;
    pfnExport = (HRESULT(*)(void))GetProcAddress(hModule, pszExport);
    CHECK(pfnExport != NULL);
    if (pfnExport != NULL) hr = pfnExport();
    CHECK(GetProcAddress(hModule, "NoSuchExport") == NULL);
    CHECK(FreeLibrary(hModule) == TRUE);
    return hr;
}

static void CheckRegistration(CLSID* pClsid) {
    BSTR bstrProgId = Text(kProgId);
    LPOLESTR pszProgId = NULL;
    CHECK_HR(CO_E_CLASSSTRING, CLSIDFromProgID(bstrProgId, pClsid));
    CHECK_HR(S_OK, CallExport("DllRegisterServer"));
    CHECK_HR(S_OK, CLSIDFromProgID(bstrProgId, pClsid));
    CHECK_HR(E_INVALIDARG, CLSIDFromProgID(NULL, pClsid));
    CHECK_HR(S_OK, ProgIDFromCLSID(pClsid, &pszProgId));
    CHECK(pszProgId != NULL && SysStringLen(bstrProgId) == strlen(kProgId) &&
          memcmp(pszProgId, bstrProgId, sizeof(OLECHAR) * (strlen(kProgId) + 1)) == 0);
    CoTaskMemFree(pszProgId);
    SysFreeString(bstrProgId);
}

/* A second object through the class factory, released at once; and what creation refuses. */
static void CheckClassFactory(const CLSID* pClsid) {
    IClassFactory* pFactory = NULL;
    IUnknown* pUnknown = NULL;
    IDispatch* pDispatch = NULL;
    void* pNone = NULL;
    CHECK_HR(S_OK,
             CoGetClassObject(pClsid, CLSCTX_INPROC_SERVER, NULL, &IID_IClassFactory, (void**)&pFactory));
    if (pFactory == NULL) return;
    CHECK_HR(S_OK, pFactory->lpVtbl->CreateInstance(pFactory, NULL, &IID_IUnknown, (void**)&pUnknown));
    if (pUnknown != NULL) {
        CHECK_HR(S_OK, pUnknown->lpVtbl->QueryInterface(pUnknown, &IID_IDispatch, (void**)&pDispatch));
        CHECK_HR(E_NOINTERFACE, pUnknown->lpVtbl->QueryInterface(pUnknown, &IID_IStream, &pNone));
        CHECK(pNone == NULL);
        if (pDispatch != NULL) pDispatch->lpVtbl->Release(pDispatch);
        pUnknown->lpVtbl->Release(pUnknown);
    }
    pFactory->lpVtbl->Release(pFactory);
    CHECK_HR(REGDB_E_CLASSNOTREG,
             CoCreateInstance(pClsid, NULL, CLSCTX_LOCAL_SERVER, &IID_IDispatch, &pNone));
    CHECK_HR(REGDB_E_CLASSNOTREG,
             CoCreateInstance(&IID_IStream, NULL, CLSCTX_INPROC_SERVER, &IID_IDispatch, &pNone));
    CHECK(pNone == NULL);
}

static void CheckHostWindows(void) {
    HostWindow parent;
    HostWindow child;
    HostWindow refused;
    HWND hwndParent;
    HWND hwndChild;
    memset(&parent, 0, sizeof parent);
    memset(&child, 0, sizeof child);
    memset(&refused, 0, sizeof refused);
    refused.lAnswerToCreate = -1;

    hwndParent = ZarnCreateWindow(NULL, "parent", HostWindowProc, &parent);
    hwndChild = ZarnCreateWindow(hwndParent, "child", HostWindowProc, &child);
    CHECK(hwndParent != NULL && hwndChild != NULL && parent.nCreate == 1 && child.nCreate == 1);
    CHECK(DefWindowProcA(hwndChild, WM_GETTEXTLENGTH, 0, 0) == 5);
    /* A window that refuses WM_CREATE is not made, and ends with WM_NCDESTROY. */
    CHECK(ZarnCreateWindow(NULL, "refused", HostWindowProc, &refused) == NULL);
    CHECK(refused.nCreate == 1 && refused.nNcDestroy == 1);
    /* A parent must be a window. */
    CHECK(ZarnCreateWindow((HWND)(UINT_PTR)3, "orphan", HostWindowProc, &refused) == NULL);
    CHECK(refused.nCreate == 1);
    /* A window without a procedure has the default handling: WM_CLOSE destroys it. */
    hwndChild = ZarnCreateWindow(hwndParent, NULL, NULL, NULL);
    CHECK(hwndChild != NULL && DefWindowProcA(hwndChild, WM_GETTEXTLENGTH, 0, 0) == 0);
    CHECK(SendMessageA(hwndChild, WM_CLOSE, 0, 0) == 0 && IsWindow(hwndChild) == FALSE);

    /* The parent takes its child with it. */
    CHECK(DestroyWindow(hwndParent) == TRUE);
    CHECK(parent.nDestroy == 1 && parent.nNcDestroy == 1 && child.nDestroy == 1 && child.nNcDestroy == 1);
    CHECK(IsWindow(hwndParent) == FALSE && DestroyWindow(hwndParent) == FALSE);
}

static void CheckLoop(HWND hwndHost, HostWindow* pHost) {
    /* The main loop until the host window's third timer tick quits it. */
    CHECK(SetTimer(hwndHost, HOST_TIMER, 100, NULL) == HOST_TIMER);
    CHECK(ZarnRunMessageLoop() == HOST_TICKS);
    CHECK(pHost->nTimer == HOST_TICKS);

    /* Posting waits for a pass; sending calls at once. */
    CHECK(PostMessageA(hwndHost, WM_HOST_POSTED, 5, 6) == TRUE);
    CHECK(pHost->nPosted == 0);
    CHECK(ZarnPumpMessages() == TRUE && pHost->nPosted == 1);
    CHECK(SendMessageA(hwndHost, WM_HOST_SENT, 9, 0) == 99);
    CHECK(SendMessageA(NULL, WM_HOST_SENT, 9, 0) == 0 && PostMessageA(NULL, WM_HOST_POSTED, 0, 0) == FALSE);

    /* A loop until a condition, on a timer procedure. */
    CHECK(SetTimer(hwndHost, 8, 50, CountingTimerProc) == 8);
    CHECK(ZarnRunUntil(ThreeTimerProcCalls, NULL, 10000) == TRUE && g_nTimerProcCalls == 3);
    CHECK(KillTimer(hwndHost, 8) == TRUE && KillTimer(hwndHost, 8) == FALSE);
    CHECK(SetTimer(NULL, 9, 50, NULL) == 0);
    /* A loop for a time: the control's own timers run meanwhile (its start timer, then polling). */
    CHECK(ZarnRunUntil(NULL, NULL, 2000) == FALSE);
    /* A quit ends a loop for a time at once (no tick comes), and stays for the main loop. */
    CHECK(SetTimer(hwndHost, 8, 50, CountingTimerProc) == 8);
    PostQuitMessage(6);
    CHECK(ZarnRunUntil(NULL, NULL, 10000) == FALSE && g_nTimerProcCalls == 3);
    CHECK(KillTimer(hwndHost, 8) == TRUE);
    CHECK(ZarnRunMessageLoop() == 6);
    /* An end with no main loop running ends the next one at once. */
    ZarnEndMessageLoop(4);
    CHECK(ZarnRunMessageLoop() == 4);
}

static void CheckCalls(IDispatch* pControl) {
    VARIANT args[4];
    Answer answer;
    VARIANT location;
    VARIANT address;
    SHORT sLocation = 0;
    LONG lAddress = 0;
    UINT cTypeInfo = 0;
    ITypeInfo* pTypeInfo = NULL;
    BSTR bstrName = Text("getsinglevalue");
    DISPID dispid = DISPID_UNKNOWN;

    CHECK_HR(S_OK, pControl->lpVtbl->GetTypeInfoCount(pControl, &cTypeInfo));
    CHECK(cTypeInfo == 1);
    CHECK_HR(S_OK, pControl->lpVtbl->GetTypeInfo(pControl, 0, LOCALE_USER_DEFAULT, &pTypeInfo));
    if (pTypeInfo != NULL) pTypeInfo->lpVtbl->Release(pTypeInfo);
    /* Names without regard to case. */
    CHECK_HR(S_OK, pControl->lpVtbl->GetIDsOfNames(pControl, &IID_NULL, &bstrName, 1, LOCALE_USER_DEFAULT,
                                                   &dispid));
    CHECK(dispid == 4);
    SysFreeString(bstrName);

    args[0] = TextArg(":GROUPS;\n0;VUMeters;1;256;2\n:VARS;\nLEFT;1;1;256;0;0\nRIGHT;1;1;257;0;1\n");
    answer = Call(pControl, "ExtractVariableFromCsvData", args, 1);
    CHECK_HR(S_OK, answer.hr);

    /* GetVarLocAdr writes through its references. */
    VariantInit(&location);
    VariantInit(&address);
    V_VT(&location) = VT_BYREF | VT_I2;
    V_I2REF(&location) = &sLocation;
    V_VT(&address) = VT_BYREF | VT_I4;
    V_I4REF(&address) = &lAddress;
    args[0] = TextArg("right");
    args[1] = location;
    args[2] = address;
    CHECK_HR(S_OK, Call(pControl, "GetVarLocAdr", args, 3).hr);
    CHECK(sLocation == 1 && lAddress == 257);

    args[0] = TextArg("");
    args[1] = TextArg("left");
    args[2] = LongArg(42);
    args[3] = ShortArg(0);
    CHECK_HR(S_OK, Call(pControl, "SetSingleValue", args, 4).hr);
    args[0] = TextArg("LEFT");
    args[1] = ShortArg(0);
    answer = Call(pControl, "GetSingleValue", args, 2);
    CHECK(answer.hr == S_OK && V_VT(&answer.result) == VT_I4 && V_I4(&answer.result) == 42);

    /* A variable of the host's own; an unknown one reads as 1168. */
    args[0] = TextArg("extra");
    CHECK_HR(S_OK, Call(pControl, "AddVariable", args, 1).hr);
    args[0] = TextArg("");
    args[1] = TextArg("EXTRA");
    args[2] = LongArg(-7);
    args[3] = ShortArg(0);
    CHECK_HR(S_OK, Call(pControl, "SetSingleValue", args, 4).hr);
    args[0] = TextArg("extra");
    args[1] = ShortArg(0);
    answer = Call(pControl, "GetSingleValue", args, 2);
    CHECK(answer.hr == S_OK && V_I4(&answer.result) == -7);
    args[0] = TextArg("missing");
    args[1] = ShortArg(0);
    answer = Call(pControl, "GetSingleValue", args, 2);
    CHECK(answer.hr == S_OK && V_I4(&answer.result) == 1168);

    /* What a host can get wrong. */
    args[0] = TextArg("LEFT");
    CHECK_HR(DISP_E_BADPARAMCOUNT, Call(pControl, "GetSingleValue", args, 1).hr);
    args[0] = TextArg("LEFT");
    args[1] = TextArg("not a number");
    answer = Call(pControl, "GetSingleValue", args, 2);
    CHECK(answer.hr == DISP_E_TYPEMISMATCH && answer.uArgErr == 0);
    CHECK_HR(DISP_E_UNKNOWNNAME, Call(pControl, "NoSuchMethod", args, 0).hr);
}

/* The text of a failure, through the caller's EXCEPINFO and the thread's error object. */
static void CheckErrorTexts(IDispatch* pControl) {
    static const char kTypeMismatch[] =
        "GetSingleValue: a_sPos (parameter 2, rgvarg[0]) must be a short (VT_I2), and the text passed "
        "(VT_BSTR) is no number.";
    static const char kUnknownName[] = "GetIDsOfNames: the control has no method named \"NoSuchMethod\".";
    ISupportErrorInfo* pSupport = NULL;
    IErrorInfo* pInfo = NULL;
    ICreateErrorInfo* pCreate = NULL;
    BSTR bstr = NULL;
    BSTR bstrName = Text("NoSuchMethod");
    GUID guid;
    DWORD dwContext = 7;
    DISPID dispid = 0;
    char szText[256];
    VARIANT args[2];
    Answer answer;

    CHECK_HR(S_OK, pControl->lpVtbl->QueryInterface(pControl, &IID_ISupportErrorInfo, (void**)&pSupport));
    if (pSupport != NULL) {
        CHECK_HR(S_OK, pSupport->lpVtbl->InterfaceSupportsErrorInfo(pSupport, &IID_IDispatch));
        CHECK_HR(S_FALSE, pSupport->lpVtbl->InterfaceSupportsErrorInfo(pSupport, &IID_IStream));
        pSupport->lpVtbl->Release(pSupport);
    }

    /* Invoke: the EXCEPINFO, then the same text in the thread's error object, which goes with
     * the first GetErrorInfo. */
    CHECK_HR(S_OK, SetErrorInfo(0, NULL));
    args[0] = TextArg("LEFT");
    args[1] = TextArg("not a number");
    answer = Call(pControl, "GetSingleValue", args, 2);
    CHECK(answer.hr == DISP_E_TYPEMISMATCH && answer.uArgErr == 0 && answer.scode == DISP_E_TYPEMISMATCH);
    CHECK(strcmp(answer.szSource, kProgId) == 0);
    CHECK(strcmp(answer.szDescription, kTypeMismatch) == 0);
    CHECK(ZarnHResultName(answer.hr) != NULL &&
          strcmp(ZarnHResultName(answer.hr), "DISP_E_TYPEMISMATCH") == 0);
    CHECK(ZarnHResultSentence(answer.hr) != NULL &&
          strcmp(ZarnHResultSentence(answer.hr), "an argument's type does not fit its parameter") == 0);
    CHECK(ZarnHResultName(ZARN_HRESULT(0x80012345)) == NULL &&
          ZarnHResultSentence(ZARN_HRESULT(0x80012345)) == NULL);
    CHECK_HR(S_OK, GetErrorInfo(0, &pInfo));
    if (pInfo != NULL) {
        CHECK_HR(S_OK, pInfo->lpVtbl->GetDescription(pInfo, &bstr));
        Narrow(bstr, szText, sizeof szText);
        CHECK(strcmp(szText, kTypeMismatch) == 0);
        SysFreeString(bstr);
        CHECK_HR(S_OK, pInfo->lpVtbl->GetSource(pInfo, &bstr));
        Narrow(bstr, szText, sizeof szText);
        CHECK(strcmp(szText, kProgId) == 0);
        SysFreeString(bstr);
        CHECK_HR(S_OK, pInfo->lpVtbl->GetHelpFile(pInfo, &bstr));
        CHECK(bstr == NULL);
        CHECK_HR(S_OK, pInfo->lpVtbl->GetHelpContext(pInfo, &dwContext));
        CHECK(dwContext == 0);
        CHECK_HR(S_OK, pInfo->lpVtbl->GetGUID(pInfo, &guid));
        CHECK(IsEqualGUID(&guid, &IID_NULL) == FALSE);
        CHECK_HR(E_INVALIDARG, pInfo->lpVtbl->GetDescription(pInfo, NULL));
        pInfo->lpVtbl->Release(pInfo);
        pInfo = NULL;
    }
    CHECK_HR(S_FALSE, GetErrorInfo(0, &pInfo));
    CHECK(pInfo == NULL);
    CHECK_HR(E_INVALIDARG, GetErrorInfo(0, NULL));

    /* GetIDsOfNames has no EXCEPINFO: the error object alone. */
    CHECK_HR(DISP_E_UNKNOWNNAME, pControl->lpVtbl->GetIDsOfNames(pControl, &IID_NULL, &bstrName, 1,
                                                                 LOCALE_USER_DEFAULT, &dispid));
    SysFreeString(bstrName);
    CHECK_HR(S_OK, GetErrorInfo(0, &pInfo));
    if (pInfo != NULL) {
        CHECK_HR(S_OK, pInfo->lpVtbl->GetDescription(pInfo, &bstr));
        Narrow(bstr, szText, sizeof szText);
        CHECK(strcmp(szText, kUnknownName) == 0);
        SysFreeString(bstr);
        pInfo->lpVtbl->Release(pInfo);
        pInfo = NULL;
    }

    /* A host's own error object, through the thread's slot. */
    CHECK_HR(E_INVALIDARG, CreateErrorInfo(NULL));
    CHECK_HR(S_OK, CreateErrorInfo(&pCreate));
    if (pCreate == NULL) return;
    bstr = Text("c host");
    CHECK_HR(S_OK, pCreate->lpVtbl->SetSource(pCreate, bstr));
    SysFreeString(bstr);
    CHECK_HR(S_OK, pCreate->lpVtbl->SetGUID(pCreate, &IID_IStream));
    CHECK_HR(S_OK, pCreate->lpVtbl->SetHelpContext(pCreate, 12));
    CHECK_HR(S_OK, pCreate->lpVtbl->QueryInterface(pCreate, &IID_IErrorInfo, (void**)&pInfo));
    pCreate->lpVtbl->Release(pCreate);
    if (pInfo == NULL) return;
    CHECK_HR(S_OK, SetErrorInfo(0, pInfo));
    pInfo->lpVtbl->Release(pInfo);
    pInfo = NULL;
    CHECK_HR(S_OK, GetErrorInfo(0, &pInfo));
    if (pInfo == NULL) return;
    CHECK_HR(S_OK, pInfo->lpVtbl->GetSource(pInfo, &bstr));
    Narrow(bstr, szText, sizeof szText);
    CHECK(strcmp(szText, "c host") == 0);
    SysFreeString(bstr);
    CHECK_HR(S_OK, pInfo->lpVtbl->GetDescription(pInfo, &bstr));
    CHECK(bstr == NULL);
    CHECK_HR(S_OK, pInfo->lpVtbl->GetGUID(pInfo, &guid));
    CHECK(IsEqualGUID(&guid, &IID_IStream) == TRUE);
    CHECK_HR(S_OK, pInfo->lpVtbl->GetHelpContext(pInfo, &dwContext));
    CHECK(dwContext == 12);
    CHECK_HR(E_NOINTERFACE, pInfo->lpVtbl->QueryInterface(pInfo, &IID_IDispatch, (void**)&pSupport));
    pInfo->lpVtbl->Release(pInfo);
}

static void CheckRegisteredMessages(HWND hwndControl) {
    const UINT uReloadPreset = RegisterWindowMessageA("UM_RELOAD_PRESET");
    const UINT uUpdateData = RegisterWindowMessageA("UM_UPDATEDATA");
    CHECK(uReloadPreset >= 0xC000 && uReloadPreset == RegisterWindowMessageA("um_reload_preset"));
    CHECK(uUpdateData >= 0xC000 && uUpdateData != uReloadPreset && RegisterWindowMessageA("") == 0);
    /* Every message answers 0; one for a control that is not linked changes nothing. */
    CHECK(SendMessageA(hwndControl, uReloadPreset, 0, 0) == 0);
    CHECK(SendMessageA(hwndControl, uUpdateData, (WPARAM) "no control", (LPARAM) "LEFT") == 0);
    CHECK(PostMessageA(hwndControl, uReloadPreset, 0, 0) == TRUE && ZarnPumpMessages() == TRUE);
}

/* Save: a 32-bit byte count, then the version 0x20000 and the extent, least significant byte first. */
static void CheckPersistence(IDispatch* pControl, IOleObject* pOleObject) {
    IPersistStreamInit* pPersist = NULL;
    IStream* pStream = NULL;
    SIZEL extent;
    ULARGE_INTEGER size;
    LARGE_INTEGER start;
    BYTE bytes[16];
    ULONG cbRead = 0;
    static const BYTE kExpected[16] = {12, 0, 0, 0, 0, 0, 2, 0, 0xD0, 0x07, 0, 0, 0xE8, 0x03, 0, 0};

    extent.cx = 2000;
    extent.cy = 1000;
    CHECK_HR(S_OK, pOleObject->lpVtbl->SetExtent(pOleObject, DVASPECT_CONTENT, &extent));
    CHECK_HR(S_OK, pControl->lpVtbl->QueryInterface(pControl, &IID_IPersistStreamInit, (void**)&pPersist));
    CHECK_HR(S_OK, CreateStreamOnHGlobal(NULL, TRUE, &pStream));
    CHECK_HR(E_INVALIDARG, CreateStreamOnHGlobal(NULL, TRUE, NULL));
    if (pPersist == NULL || pStream == NULL) return;
    CHECK_HR(S_OK, pPersist->lpVtbl->GetSizeMax(pPersist, &size));
    CHECK(size.QuadPart == 16);
    CHECK_HR(S_OK, pPersist->lpVtbl->Save(pPersist, pStream, TRUE));
    CHECK_HR(S_FALSE, pPersist->lpVtbl->IsDirty(pPersist));
    start.QuadPart = 0;
    CHECK_HR(S_OK, pStream->lpVtbl->Seek(pStream, start, STREAM_SEEK_SET, &size));
    CHECK(size.QuadPart == 0);
    CHECK_HR(S_OK, pStream->lpVtbl->Read(pStream, bytes, sizeof bytes, &cbRead));
    CHECK(cbRead == sizeof bytes && memcmp(bytes, kExpected, sizeof bytes) == 0);
    CHECK_HR(S_OK, pStream->lpVtbl->Seek(pStream, start, STREAM_SEEK_SET, NULL));
    CHECK_HR(S_OK, pPersist->lpVtbl->Load(pPersist, pStream));
    pStream->lpVtbl->Release(pStream);
    pPersist->lpVtbl->Release(pPersist);
}

int main(void) {
    HostWindow host;
    HostSite site;
    CLSID clsid;
    HWND hwndHost;
    HWND hwndControl = NULL;
    IDispatch* pControl = NULL;
    IOleObject* pOleObject = NULL;
    IOleWindow* pOleWindow = NULL;
    IOleClientSite* pSiteBack = NULL;
    DWORD dwMiscStatus = 0;
    RECT rect = {0, 0, 200, 100};
    BSTR bstrProgId;

    /* A registry of the test's own, fresh for each run; the error log beside it. */
    remove(ZARN_TEST_REGISTRY);
    setenv("ZARN_REGISTRY", ZARN_TEST_REGISTRY, 1);
    setenv("ZARN_ERROR_LOG", ZARN_TEST_ERROR_LOG, 1);
    ZarnTestUseManualClock(TRUE);

    CheckTextAndVariants();
    CheckSetUpAndLoadErrors();
    CheckRegistration(&clsid);
    CheckClassFactory(&clsid);
    CheckHostWindows();

    /* The control, by ProgID, activated in the host's window with the host's site. */
    memset(&host, 0, sizeof host);
    hwndHost = ZarnCreateWindow(NULL, "c host", HostWindowProc, &host);
    CHECK(hwndHost != NULL);
    site.site.lpVtbl = &kSiteVtbl;
    site.cRef = 1;
    bstrProgId = Text(kProgId);
    CHECK_HR(S_OK, CLSIDFromProgID(bstrProgId, &clsid));
    SysFreeString(bstrProgId);
    CHECK_HR(S_OK, CoCreateInstance(&clsid, NULL, CLSCTX_INPROC_SERVER, &IID_IDispatch, (void**)&pControl));
    if (pControl == NULL) return 1;
    CHECK_HR(S_OK, pControl->lpVtbl->QueryInterface(pControl, &IID_IOleObject, (void**)&pOleObject));
    if (pOleObject == NULL) return 1;
    CHECK_HR(S_OK, pOleObject->lpVtbl->GetMiscStatus(pOleObject, DVASPECT_CONTENT, &dwMiscStatus));
    CHECK((dwMiscStatus & OLEMISC_SETCLIENTSITEFIRST) != 0);
    CHECK_HR(S_OK, pOleObject->lpVtbl->SetClientSite(pOleObject, &site.site));
    CHECK(site.cRef > 1);
    CHECK_HR(S_OK, pOleObject->lpVtbl->GetClientSite(pOleObject, &pSiteBack));
    CHECK(pSiteBack == &site.site);
    if (pSiteBack != NULL) pSiteBack->lpVtbl->Release(pSiteBack);
    CHECK_HR(S_OK, pOleObject->lpVtbl->DoVerb(pOleObject, OLEIVERB_INPLACEACTIVATE, NULL, &site.site, 0,
                                              hwndHost, &rect));
    CHECK_HR(S_OK, pControl->lpVtbl->QueryInterface(pControl, &IID_IOleWindow, (void**)&pOleWindow));
    if (pOleWindow != NULL) {
        CHECK_HR(S_OK, pOleWindow->lpVtbl->GetWindow(pOleWindow, &hwndControl));
        CHECK(IsWindow(hwndControl) == TRUE && hwndControl != hwndHost);
        pOleWindow->lpVtbl->Release(pOleWindow);
    }

    CheckCalls(pControl);
    CheckErrorTexts(pControl);
    CheckRegisteredMessages(hwndControl);
    CheckPersistence(pControl, pOleObject);
    CheckLoop(hwndHost, &host);

    /* Let go: Close destroys the control's window; the last reference takes the control, which
     * gives the site back. */
    CHECK_HR(S_OK, pOleObject->lpVtbl->Close(pOleObject, OLECLOSE_NOSAVE));
    CHECK(IsWindow(hwndControl) == FALSE);
    pOleObject->lpVtbl->Release(pOleObject);
    pControl->lpVtbl->Release(pControl);
    CHECK(site.cRef == 1);
    CoFreeUnusedLibraries();
    CHECK(DestroyWindow(hwndHost) == TRUE && host.nDestroy == 1 && host.nNcDestroy == 1);

    CHECK_HR(S_OK, CallExport("DllUnregisterServer"));
    bstrProgId = Text(kProgId);
    CHECK_HR(CO_E_CLASSSTRING, CLSIDFromProgID(bstrProgId, &clsid));
    SysFreeString(bstrProgId);
    CoUninitialize();
    ZarnTestUseManualClock(FALSE);

    return ZarnTestSummary("c_host_tests");
}
