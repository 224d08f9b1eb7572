/* minimal_c_host: the smallest host of the data manager written in C. It registers the module
 * given on its command line, creates the control by ProgID, activates it in a window of its own,
 * loads a description, writes a value and reads it back through IDispatch, runs the loop until
 * its window's timer has ticked three times, prints what it saw and lets everything go. */
#include <stdio.h>
#include <string.h>
#include <zarn/zarn_com.h>

/* ASCII text as a BSTR (C99 has no u"" literals). */
static BSTR Text(const char* psz) {
    const UINT cch = (UINT)strlen(psz);
    BSTR bstr = SysAllocStringLen(NULL, cch);
    UINT i;
    for (i = 0; bstr != NULL && i < cch; ++i) bstr[i] = (OLECHAR)(unsigned char)psz[i];
    return bstr;
}

/* One late-bound call by name; the arguments first to last, cleared afterwards. */
static HRESULT Call(IDispatch* pControl, const char* pszName, VARIANT* pArgs, UINT cArgs, VARIANT* pResult) {
    BSTR bstrName = Text(pszName);
    DISPID dispid = DISPID_UNKNOWN;
    VARIANTARG rgvarg[4];
    DISPPARAMS params = {NULL, NULL, 0, 0};
    UINT i;
    HRESULT hr =
        pControl->lpVtbl->GetIDsOfNames(pControl, &IID_NULL, &bstrName, 1, LOCALE_USER_DEFAULT, &dispid);
    SysFreeString(bstrName);
    if (SUCCEEDED(hr)) {
        for (i = 0; i < cArgs; ++i) rgvarg[cArgs - 1 - i] = pArgs[i];
        params.rgvarg = rgvarg;
        params.cArgs = cArgs;
        hr = pControl->lpVtbl->Invoke(pControl, dispid, &IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                      &params, pResult, NULL, NULL);
    }
    for (i = 0; i < cArgs; ++i) VariantClear(&pArgs[i]);
    return hr;
}

static VARIANT TextArg(const char* psz) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = Text(psz);
    return v;
}

static VARIANT NumberArg(LONG n, VARTYPE vt) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = vt;
    if (vt == VT_I2) V_I2(&v) = (SHORT)n;
    if (vt == VT_I4) V_I4(&v) = n;
    return v;
}

/* The host's window: its third timer tick ends the loop. */
static LRESULT MainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, void* pContext) {
    int* pnTicks = (int*)pContext;
    if (uMsg == WM_TIMER && ++*pnTicks == 3) {
        KillTimer(hWnd, wParam);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

int main(int argc, char** argv) {
    HMODULE hModule;
    HRESULT (*pfnRegister)(void) = NULL;
    CLSID clsid;
    BSTR bstrProgId;
    HRESULT hr;
    IDispatch* pControl = NULL;
    IOleObject* pOleObject = NULL;
    HWND hwndMain;
    int nTicks = 0;
    VARIANT args[4];
    VARIANT value;

    if (argc != 2) {
        fprintf(stderr, "usage: minimal_c_host path/to/ZARN_DataManager.OCX\n");
        return 2;
    }

    /* 1. Register the module (as zarn-regsvr does), then create the control by its ProgID. */
    hModule = LoadLibraryA(argv[1]);
    if (hModule != NULL) pfnRegister = (HRESULT(*)(void))GetProcAddress(hModule, "DllRegisterServer");
    if (pfnRegister == NULL || FAILED(pfnRegister())) {
        char szReason[256];
        ZarnGetLastLoadError(szReason, sizeof szReason);
        fprintf(stderr, "minimal_c_host: cannot register %s: %s\n", argv[1], szReason);
        return 1;
    }
    FreeLibrary(hModule);
    bstrProgId = Text("ZARNDATAMANAGER.ZARNDataManagerCtrl.1");
    hr = CLSIDFromProgID(bstrProgId, &clsid);
    SysFreeString(bstrProgId);
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(&clsid, NULL, CLSCTX_INPROC_SERVER, &IID_IDispatch, (void**)&pControl);
    if (FAILED(hr)) {
        fprintf(stderr, "minimal_c_host: cannot create the control: 0x%08lX\n", (unsigned long)(DWORD)hr);
        return 1;
    }

    /* 2. Activate it in the host's window: this makes the control's window (timers need it). */
    hwndMain = ZarnCreateWindow(NULL, "minimal C host", MainWindowProc, &nTicks);
    pControl->lpVtbl->QueryInterface(pControl, &IID_IOleObject, (void**)&pOleObject);
    pOleObject->lpVtbl->SetClientSite(pOleObject, NULL);
    pOleObject->lpVtbl->DoVerb(pOleObject, OLEIVERB_INPLACEACTIVATE, NULL, NULL, 0, hwndMain, NULL);

    /* 3. A description without host tools: the variables exist, nothing is read from a processor. */
    args[0] = TextArg(":GROUPS;\n0;VUMeters;1;0;2\n:VARS;\nLEFT;1;1;0;0;0\nRIGHT;1;1;1;0;1\n");
    Call(pControl, "ExtractVariableFromCsvData", args, 1, NULL);
    args[0] = TextArg("");
    args[1] = TextArg("RIGHT");
    args[2] = NumberArg(42, VT_I4);
    args[3] = NumberArg(0, VT_I2);
    Call(pControl, "SetSingleValue", args, 4, NULL);

    /* 4. Run the loop until the window's timer has ticked three times (0.3 s). */
    SetTimer(hwndMain, 1, 100, NULL);
    ZarnRunMessageLoop();

    VariantInit(&value);
    args[0] = TextArg("right");
    args[1] = NumberArg(0, VT_I2);
    Call(pControl, "GetSingleValue", args, 2, &value);
    printf("ticks %d\nRIGHT %ld\n", nTicks, (long)V_I4(&value));

    /* 5. Let go: the control goes with the last reference; the window goes last. */
    pOleObject->lpVtbl->Release(pOleObject);
    pControl->lpVtbl->Release(pControl);
    DestroyWindow(hwndMain);
    return 0;
}
