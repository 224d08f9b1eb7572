/* zarn_c_host: an example host of the data manager written in C99, built against the installed
 * kit alone (zarn/zarn_com.h and zarn/zarn_tools.h; libzarn_platform.so and libzarn_outside.so).
 *
 * It registers the module, creates the control by its ProgID and activates it in a window of its
 * own, hands it common tools and a communication layer made of C callbacks, loads a description,
 * writes a value and sends it to the processor, runs the loop until the control has polled the
 * meters six times, reads values back through IDispatch, shows what a failing call says, and lets
 * everything go. Every line it prints follows from its inputs alone (../README.md gives the rule
 * of the made-up processor's bytes and the lines), so the C++ example host prints the same.
 *
 *   zarn_c_host [--no-register] [MODULE [DESCRIPTION]]
 *
 * MODULE defaults to the kit's ZARN_DataManager.OCX, DESCRIPTION to its example description.
 * --no-register leaves the registry as it is: on a registry that does not name the control, the
 * creation fails with the result's name and sentence. Exit status 0, 1 on a failure, 2 for a
 * wrong command line. */
#define _POSIX_C_SOURCE 200809L /* stat */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <zarn/zarn_com.h>
#include <zarn/zarn_tools.h>

#ifndef ZARN_HOST_MODULE
#define ZARN_HOST_MODULE "/usr/local/lib/zarn/ZARN_DataManager.OCX"
#endif
#ifndef ZARN_HOST_DESCRIPTION
#define ZARN_HOST_DESCRIPTION "/usr/local/share/zarn/examples/description.csv"
#endif

static const char kProgId[] = "ZARNDATAMANAGER.ZARNDataManagerCtrl.1";

/* The loop runs until the processor has answered this many reads: the four of the description's
 * first read and six polls of the meters. */
#define READS_WANTED 10
/* A description larger than this is refused. */
#define MAX_DESCRIPTION_BYTES (16L * 1024 * 1024)

/* What the host's tools answer and what they saw. */
typedef struct Host {
    ZarnTool* pCommonTools;
    ZarnTool* pLayer;
    HWND hwndMain;
    int nReads; /* "GetData" calls answered, the nth read numbered n */
    int aLocation[READS_WANTED];
    int aAddress[READS_WANTED];
    int aSize[READS_WANTED];
    int nWrites; /* "SetData" */
    int nWriteLocation;
    int nWriteAddress;
    int nWriteCount;
    int nFirstByteWritten;
    int nShown; /* the meter's ShowValues calls */
    int32_t alShown[2];
} Host;

/* ---- Text ------------------------------------------------------------------------------- */

/* Bytes as a BSTR, each byte widened to one character (ASCII text stays itself). */
static BSTR TextOfBytes(const char* pch, size_t cch) {
    BSTR bstr = SysAllocStringLen(NULL, (UINT)cch);
    size_t i;
    for (i = 0; bstr != NULL && i < cch; ++i) bstr[i] = (OLECHAR)(unsigned char)pch[i];
    return bstr;
}

static BSTR Text(const char* psz) {
    return TextOfBytes(psz, strlen(psz));
}

/* A BSTR printed as ASCII: a character outside it as '?'. */
static void PrintText(BSTR bstr) {
    UINT i;
    for (i = 0; i < SysStringLen(bstr); ++i) putchar(bstr[i] < 0x80 ? (int)bstr[i] : '?');
}

/* ---- The host's tools: C callbacks ------------------------------------------------------ */

static ZarnTool* GetTool(void* pContext, const char* pszName, HWND* phwndWindow) {
    Host* pHost = (Host*)pContext;
    if (strcmp(pszName, "CommunicationLayer") == 0) return pHost->pLayer;
    if (strcmp(pszName, "MAINFRAMEWND") == 0) *phwndWindow = pHost->hwndMain;
    return NULL; /* no display manager */
}

static const char* GetInformation(void* pContext, const char* pszKey) {
    (void)pContext;
    /* No boxes: a processor that stops answering is asked again every second. */
    return strcmp(pszKey, "NoMsgBox") == 0 ? "true" : NULL;
}

/* The made-up processor: byte i of the nth read at address a is (a + i + n) & 0xFF. */
static int GetData(void* pContext, int nLocation, int nAddress, int nSize, unsigned char* pbBuffer,
                   int* pnError) {
    Host* pHost = (Host*)pContext;
    int i;
    const int nRead = ++pHost->nReads;
    if (nRead <= READS_WANTED) {
        pHost->aLocation[nRead - 1] = nLocation;
        pHost->aAddress[nRead - 1] = nAddress;
        pHost->aSize[nRead - 1] = nSize;
    }
    for (i = 0; i < nSize; ++i) pbBuffer[i] = (unsigned char)((nAddress + i + nRead) & 0xFF);
    *pnError = 0;
    return nSize;
}

static void SetData(void* pContext, int nLocation, int nAddress, int nCount, const unsigned char* pbBytes) {
    Host* pHost = (Host*)pContext;
    ++pHost->nWrites;
    pHost->nWriteLocation = nLocation;
    pHost->nWriteAddress = nAddress;
    pHost->nWriteCount = nCount;
    pHost->nFirstByteWritten = nCount > 0 ? pbBytes[0] : -1;
}

static void ShowValues(void* pContext, const char* pszVarName, const int32_t* plValues, int nCount) {
    Host* pHost = (Host*)pContext;
    (void)pszVarName;
    ++pHost->nShown;
    pHost->alShown[0] = nCount > 0 ? plValues[0] : 0;
    pHost->alShown[1] = nCount > 1 ? plValues[1] : 0;
}

static BOOL EnoughReads(void* pContext) {
    return ((Host*)pContext)->nReads >= READS_WANTED ? TRUE : FALSE;
}

/* ---- Late-bound calls ------------------------------------------------------------------- */

static VARIANT TextArg(const char* psz) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = Text(psz);
    return v;
}

static VARIANT NumberArg(LONGLONG n, VARTYPE vt) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = vt;
    if (vt == VT_I2) V_I2(&v) = (SHORT)n;
    if (vt == VT_I4) V_I4(&v) = (LONG)n;
    if (vt == VT_I8) V_I8(&v) = n;
    return v;
}

/* Calls the method by name with the arguments first to last (which it clears afterwards). A
 * failure that the caller does not want to see (pExcep null) is printed on standard error. */
static HRESULT CallWith(IDispatch* pControl, const char* pszName, VARIANT* pArgs, UINT cArgs,
                        VARIANT* pResult, EXCEPINFO* pExcep, UINT* puArgErr) {
    BSTR bstrName = Text(pszName);
    DISPID dispid = DISPID_UNKNOWN;
    VARIANTARG rgvarg[4];
    DISPPARAMS params = {NULL, NULL, 0, 0};
    EXCEPINFO excep;
    UINT i;
    HRESULT hr = bstrName == NULL ? E_OUTOFMEMORY
                                  : pControl->lpVtbl->GetIDsOfNames(pControl, &IID_NULL, &bstrName, 1,
                                                                    LOCALE_USER_DEFAULT, &dispid);
    SysFreeString(bstrName);
    if (SUCCEEDED(hr)) {
        for (i = 0; i < cArgs; ++i) rgvarg[cArgs - 1 - i] = pArgs[i];
        params.rgvarg = rgvarg;
        params.cArgs = cArgs;
        memset(&excep, 0, sizeof excep);
        hr = pControl->lpVtbl->Invoke(pControl, dispid, &IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                      &params, pResult, pExcep != NULL ? pExcep : &excep, puArgErr);
        if (FAILED(hr) && pExcep == NULL) {
            const char* pszResult = ZarnHResultName(hr);
            fprintf(stderr, "zarn_c_host: %s failed: %s\n", pszName, pszResult != NULL ? pszResult : "?");
        }
        /* The control fills the EXCEPINFO for every failure: its texts are freed every time. */
        SysFreeString(excep.bstrSource);
        SysFreeString(excep.bstrDescription);
        SysFreeString(excep.bstrHelpFile);
    }
    for (i = 0; i < cArgs; ++i) VariantClear(&pArgs[i]);
    return hr;
}

static HRESULT Call(IDispatch* pControl, const char* pszName, VARIANT* pArgs, UINT cArgs, VARIANT* pResult) {
    return CallWith(pControl, pszName, pArgs, cArgs, pResult, NULL, NULL);
}

static LONG GetLong(IDispatch* pControl, const char* pszMethod, const char* pszVariable, int bWithPosition,
                    SHORT sPosition) {
    VARIANT args[2];
    VARIANT result;
    VariantInit(&result);
    args[0] = TextArg(pszVariable);
    args[1] = NumberArg(sPosition, VT_I2);
    Call(pControl, pszMethod, args, bWithPosition ? 2 : 1, &result);
    if (!bWithPosition) VariantClear(&args[1]);
    return V_VT(&result) == VT_I4 ? V_I4(&result) : 0;
}

/* ---- The steps -------------------------------------------------------------------------- */

static int Fail(const char* pszWhat, HRESULT hr) {
    const char* pszName = ZarnHResultName(hr);
    const char* pszSentence = ZarnHResultSentence(hr);
    fprintf(stderr, "zarn_c_host: %s: 0x%08lX %s: %s\n", pszWhat, (unsigned long)(DWORD)hr,
            pszName != NULL ? pszName : "(unknown)", pszSentence != NULL ? pszSentence : "no known meaning");
    return 1;
}

/* DllRegisterServer of the module, as zarn-regsvr does it. */
static int Register(const char* pszModule) {
    char szReason[512];
    HMODULE hModule = LoadLibraryA(pszModule);
    HRESULT (*pfnRegister)(void) = NULL;
    HRESULT hr;
    if (hModule == NULL) {
        ZarnGetLastLoadError(szReason, sizeof szReason);
        fprintf(stderr, "zarn_c_host: cannot load %s: %s\n", pszModule, szReason);
        return 1;
    }
    pfnRegister = (HRESULT(*)(void))GetProcAddress(hModule, "DllRegisterServer");
    hr = pfnRegister != NULL ? pfnRegister() : E_FAIL;
    FreeLibrary(hModule);
    return FAILED(hr) ? Fail("DllRegisterServer", hr) : 0;
}

/* The description file as a BSTR; null, with a line on standard error, when it cannot be read. */
static BSTR ReadDescription(const char* pszPath) {
    struct stat st;
    FILE* pFile;
    char* pBytes;
    size_t cb;
    BSTR bstr;
    if (stat(pszPath, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MAX_DESCRIPTION_BYTES) {
        fprintf(stderr, "zarn_c_host: %s is no readable description (a regular file up to 16 MiB)\n",
                pszPath);
        return NULL;
    }
    pFile = fopen(pszPath, "rb");
    pBytes = malloc((size_t)st.st_size + 1);
    cb = pFile != NULL && pBytes != NULL ? fread(pBytes, 1, (size_t)st.st_size, pFile) : 0;
    bstr = pFile != NULL && pBytes != NULL && !ferror(pFile) ? TextOfBytes(pBytes, cb) : NULL;
    if (pFile != NULL) fclose(pFile);
    free(pBytes);
    if (bstr == NULL) fprintf(stderr, "zarn_c_host: cannot read %s\n", pszPath);
    return bstr;
}

static void PrintReads(const Host* pHost, int nFrom, int nTo) {
    int n;
    for (n = nFrom; n <= nTo && n <= READS_WANTED; ++n)
        printf("read %d: location %d address %d size %d\n", n, pHost->aLocation[n - 1],
               pHost->aAddress[n - 1], pHost->aSize[n - 1]);
}

/* Each variable's size (GetValueSize) and its values (GetSingleValue from position 0; one
 * position for a variable that is not there). */
static void PrintValues(IDispatch* pControl) {
    static const char* const kVariables[] = {
        "INPUT1_METER",    "INPUT8_METER", "SLOT1_PLUGIN", "SLOT4_BYPASS",   "INPUT1_GAIN",
        "EQUALISER_BANDS", "PRESET_NAME",  "SAMPLE_RATE",  "OUTPUT_ROUTING", "NO_SUCH_VARIABLE"};
    size_t i;
    for (i = 0; i < sizeof kVariables / sizeof kVariables[0]; ++i) {
        const LONG lSize = GetLong(pControl, "GetValueSize", kVariables[i], 0, 0);
        LONG lPosition;
        printf("%s size %ld:", kVariables[i], (long)lSize);
        for (lPosition = 0; lPosition < (lSize > 0 ? lSize : 1); ++lPosition)
            printf(" %ld", (long)GetLong(pControl, "GetSingleValue", kVariables[i], 1, (SHORT)lPosition));
        printf("\n");
    }
}

/* A call the host gets wrong: its result, the argument it names, and its sentence from the
 * EXCEPINFO and from the thread's error object. */
static void PrintFailingCall(IDispatch* pControl) {
    VARIANT args[2];
    VARIANT result;
    EXCEPINFO excep;
    UINT uArgErr = 0;
    IErrorInfo* pInfo = NULL;
    BSTR bstrDescription = NULL;
    HRESULT hr;
    const char* pszName;
    VariantInit(&result);
    memset(&excep, 0, sizeof excep);
    args[0] = TextArg("INPUT1_GAIN");
    args[1] = TextArg("first");
    hr = CallWith(pControl, "GetSingleValue", args, 2, &result, &excep, &uArgErr);
    pszName = ZarnHResultName(hr);
    printf("GetSingleValue(\"INPUT1_GAIN\", \"first\"): %s, argument %u: ", pszName != NULL ? pszName : "?",
           uArgErr);
    PrintText(excep.bstrDescription);
    printf("\n");
    SysFreeString(excep.bstrSource);
    SysFreeString(excep.bstrDescription);
    SysFreeString(excep.bstrHelpFile);
    printf("error object: ");
    if (GetErrorInfo(0, &pInfo) == S_OK && pInfo->lpVtbl->GetDescription(pInfo, &bstrDescription) == S_OK)
        PrintText(bstrDescription);
    printf("\n");
    SysFreeString(bstrDescription);
    if (pInfo != NULL) pInfo->lpVtbl->Release(pInfo);
}

/* The control's life in the host; the description is handed over (*pbstrDescription null then). */
static int Run(IDispatch* pControl, IOleObject* pOleObject, Host* pHost, ZarnLinkedControl* pMeter,
               BSTR* pbstrDescription) {
    VARIANT args[4];
    IOleWindow* pOleWindow = NULL;
    HWND hwndControl = NULL;
    HRESULT hr;

    /* Activated in the host's window: the control's own window, its timers and messages. */
    pOleObject->lpVtbl->SetClientSite(pOleObject, NULL);
    hr = pOleObject->lpVtbl->DoVerb(pOleObject, OLEIVERB_INPLACEACTIVATE, NULL, NULL, 0, pHost->hwndMain,
                                    NULL);
    if (SUCCEEDED(hr)) hr = pControl->lpVtbl->QueryInterface(pControl, &IID_IOleWindow, (void**)&pOleWindow);
    if (SUCCEEDED(hr)) hr = pOleWindow->lpVtbl->GetWindow(pOleWindow, &hwndControl);
    if (pOleWindow != NULL) pOleWindow->lpVtbl->Release(pOleWindow);
    if (FAILED(hr)) return Fail("activating the control", hr);

    /* The tools, then the description: the control reads every group once. */
    args[0] = NumberArg(ZarnToolAddress(pHost->pCommonTools), VT_I8);
    if (FAILED(hr = Call(pControl, "SetCommonTools", args, 1, NULL))) return Fail("SetCommonTools", hr);
    VariantInit(&args[0]);
    V_VT(&args[0]) = VT_BSTR;
    V_BSTR(&args[0]) = *pbstrDescription;
    *pbstrDescription = NULL; /* the call frees it */
    if (FAILED(hr = Call(pControl, "ExtractVariableFromCsvData", args, 1, NULL)))
        return Fail("ExtractVariableFromCsvData", hr);
    printf("description loaded\n");
    PrintReads(pHost, 1, pHost->nReads);

    /* A value written, read back, and sent to the processor. */
    args[0] = TextArg("");
    args[1] = TextArg("INPUT1_GAIN");
    args[2] = NumberArg(200, VT_I4);
    args[3] = NumberArg(0, VT_I2);
    if (FAILED(hr = Call(pControl, "SetSingleValue", args, 4, NULL))) return Fail("SetSingleValue", hr);
    printf("INPUT1_GAIN set to 200, reads back %ld\n",
           (long)GetLong(pControl, "GetSingleValue", "INPUT1_GAIN", 1, 0));
    SendMessageA(hwndControl, RegisterWindowMessageA("UM_UPDATEDATASEND2HARD"), (WPARAM) "",
                 (LPARAM) "INPUT1_GAIN");
    printf("writes %d, the last: location %d address %d count %d, first byte %d\n", pHost->nWrites,
           pHost->nWriteLocation, pHost->nWriteAddress, pHost->nWriteCount, pHost->nFirstByteWritten);

    /* A display control on the first meter, then the loop until the control has polled. */
    args[0] = TextArg("INPUT1_METER");
    args[1] = NumberArg(-1, VT_I2);
    args[2] = TextArg("meter");
    args[3] = NumberArg(ZarnLinkedControlAddress(pMeter), VT_I8);
    if (FAILED(hr = Call(pControl, "LinkToVariable", args, 4, NULL))) return Fail("LinkToVariable", hr);
    {
        const int nBefore = pHost->nReads;
        if (!ZarnRunUntil(EnoughReads, pHost, 30000)) {
            fprintf(stderr, "zarn_c_host: the control did not poll within 30 s\n");
            return 1;
        }
        printf("polled\n");
        PrintReads(pHost, nBefore + 1, pHost->nReads);
    }
    args[0] = TextArg("INPUT1_METER");
    args[1] = TextArg("meter");
    Call(pControl, "DetachToVariable", args, 2, NULL);
    printf("meter on INPUT1_METER: shown %d times, last %ld %ld\n", pHost->nShown, (long)pHost->alShown[0],
           (long)pHost->alShown[1]);

    PrintValues(pControl);
    PrintFailingCall(pControl);
    /* Closing destroys the control's window; the last Release then takes the control. */
    pOleObject->lpVtbl->Close(pOleObject, OLECLOSE_NOSAVE);
    return 0;
}

int main(int argc, char** argv) {
    const char* pszModule = ZARN_HOST_MODULE;
    const char* pszDescription = ZARN_HOST_DESCRIPTION;
    int bRegister = 1;
    int iArg = 1;
    int nStatus = 1;
    Host host;
    ZarnLinkedControl* pMeter = NULL;
    BSTR bstrProgId = NULL;
    BSTR bstrDescription = NULL;
    CLSID clsid;
    IDispatch* pControl = NULL;
    IOleObject* pOleObject = NULL;
    HRESULT hr;

    if (iArg < argc && strcmp(argv[iArg], "--no-register") == 0) {
        bRegister = 0;
        ++iArg;
    }
    if (iArg < argc) pszModule = argv[iArg++];
    if (iArg < argc) pszDescription = argv[iArg++];
    if (iArg < argc || (argc > 1 && argv[1][0] == '-' && bRegister)) {
        fprintf(stderr, "usage: zarn_c_host [--no-register] [MODULE [DESCRIPTION]]\n");
        return 2;
    }

    memset(&host, 0, sizeof host);
    bstrDescription = ReadDescription(pszDescription);
    if (bstrDescription == NULL) return 1;
    if (bRegister && Register(pszModule) != 0) {
        SysFreeString(bstrDescription);
        return 1;
    }

    /* The control by its ProgID. */
    bstrProgId = Text(kProgId);
    hr = bstrProgId != NULL ? CLSIDFromProgID(bstrProgId, &clsid) : E_OUTOFMEMORY;
    SysFreeString(bstrProgId);
    if (FAILED(hr)) {
        SysFreeString(bstrDescription);
        return Fail("CLSIDFromProgID", hr);
    }
    hr = CoCreateInstance(&clsid, NULL, CLSCTX_INPROC_SERVER, &IID_IDispatch, (void**)&pControl);
    if (SUCCEEDED(hr)) hr = pControl->lpVtbl->QueryInterface(pControl, &IID_IOleObject, (void**)&pOleObject);
    if (FAILED(hr)) {
        if (pControl != NULL) pControl->lpVtbl->Release(pControl);
        SysFreeString(bstrDescription);
        return Fail("CoCreateInstance", hr);
    }
    printf("created %s\n", kProgId);

    /* The host's window, its tools and its display control. */
    host.hwndMain = ZarnCreateWindow(NULL, "zarn_c_host", NULL, NULL);
    host.pCommonTools = ZarnToolCreate(&host);
    host.pLayer = ZarnToolCreate(&host);
    pMeter = ZarnLinkedControlCreate(&host, ShowValues, NULL);
    if (host.hwndMain != NULL && host.pCommonTools != NULL && host.pLayer != NULL && pMeter != NULL &&
        ZarnToolAddGetTool(host.pCommonTools, "GetTool", GetTool) &&
        ZarnToolAddGetInformation(host.pCommonTools, "GetInformation", GetInformation) &&
        ZarnToolAddGetData(host.pLayer, "GetData", GetData) &&
        ZarnToolAddSetData(host.pLayer, "SetData", SetData)) {
        nStatus = Run(pControl, pOleObject, &host, pMeter, &bstrDescription);
    } else {
        fprintf(stderr, "zarn_c_host: out of memory for the host's tools\n");
    }

    /* Let go: the control first, then what it held of the host. */
    pOleObject->lpVtbl->Release(pOleObject);
    pControl->lpVtbl->Release(pControl);
    CoFreeUnusedLibraries();
    ZarnLinkedControlDestroy(pMeter);
    ZarnToolDestroy(host.pLayer);
    ZarnToolDestroy(host.pCommonTools);
    if (host.hwndMain != NULL) DestroyWindow(host.hwndMain);
    SysFreeString(bstrDescription);
    if (nStatus == 0) printf("released\n");
    /* Lines that could not be written (a full disk, a closed pipe) make the run a failure. */
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fprintf(stderr, "zarn_c_host: cannot write to standard output\n");
        nStatus = 1;
    }
    return nStatus;
}
