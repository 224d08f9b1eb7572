/* A host written in C99 whose tools are made with zarn/zarn_tools.h: common tools, a communication
 * layer over a made-up processor and a display control, all C callbacks. It registers the built
 * module into a registry of its own, creates and activates the control, hands it the tools, loads
 * a small description (the first read of every group), runs the loop until the control has
 * polled a few times and checks the values through IDispatch and the display control, writes a
 * value to the processor, lets the processor stop answering (the slow retry the host asked for
 * with "NoMsgBox", then the question, whose close answer makes the control close the host's main
 * window), and lets everything go. Time is the loop's manual clock (CHostClock.cpp). It prints
 * every check that fails and ends with 1 then, else 0; its arguments are ignored. */
#define _POSIX_C_SOURCE 200809L /* setenv */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tests/chost/CHostSupport.h"
#include "zarn/zarn_com.h"
#include "zarn/zarn_tools.h"

static const char kProgId[] = "ZARNDATAMANAGER.ZARNDataManagerCtrl.1";

/* Two groups: the meters polled every 50 ms, and a preset read once. */
static const char kDescription[] =
    ":GROUPS;\r\n"
    "0;VUMeters;1;256;4\r\n"
    "1;Preset;2;16;2\r\n"
    ":VARS;\r\n"
    "LEFT;2;1;256;0;0\r\n"
    "RIGHT;2;1;258;0;1\r\n"
    "GAIN;1;2;16;1;0\r\n"
    "MUTE;1;2;17;1;1\r\n";

#define MAX_READS 256

/* The host: what its tools answer and what they were asked. */
typedef struct Host {
    ZarnTool* pCommonTools;
    ZarnTool* pLayer;
    HWND hwndMain;
    const char* pszNoMsgBox;
    int bAnswering;
    /* every "GetData" call */
    int nReads;
    int aReadLocation[MAX_READS];
    int aReadAddress[MAX_READS];
    int aReadSize[MAX_READS];
    /* "SetData" */
    int nWrites;
    int nWriteLocation;
    int nWriteAddress;
    int nWriteCount;
    unsigned char abWritten[8];
    /* "GetInformation" keys asked, one after another, each ended by ';' */
    char szAsked[256];
    /* the display control */
    int nShown;
    int32_t alShown[4];
    int nShownCount;
    /* the main window */
    int nCloses;
} Host;

/* Byte i of the nth read (from 1) at address a is (a + i + n) & 0xFF. */
static int ReadByte(int nAddress, int i, int nRead) {
    return (nAddress + i + nRead) & 0xFF;
}

static ZarnTool* GetTool(void* pContext, const char* pszName, HWND* phwndWindow) {
    Host* pHost = (Host*)pContext;
    if (strcmp(pszName, "CommunicationLayer") == 0) return pHost->pLayer;
    if (strcmp(pszName, "MAINFRAMEWND") == 0) *phwndWindow = pHost->hwndMain;
    return NULL;
}

static const char* GetInformation(void* pContext, const char* pszKey) {
    Host* pHost = (Host*)pContext;
    if (strlen(pHost->szAsked) + strlen(pszKey) + 2 < sizeof pHost->szAsked) {
        strcat(pHost->szAsked, pszKey);
        strcat(pHost->szAsked, ";");
    }
    return strcmp(pszKey, "NoMsgBox") == 0 ? pHost->pszNoMsgBox : NULL;
}

static int GetData(void* pContext, int nLocation, int nAddress, int nSize, unsigned char* pbBuffer,
                   int* pnError) {
    Host* pHost = (Host*)pContext;
    int i;
    if (pHost->nReads < MAX_READS) {
        pHost->aReadLocation[pHost->nReads] = nLocation;
        pHost->aReadAddress[pHost->nReads] = nAddress;
        pHost->aReadSize[pHost->nReads] = nSize;
    }
    ++pHost->nReads;
    if (!pHost->bAnswering) {
        *pnError = ZARN_GETDATA_NOT_RESPONDING;
        return -1;
    }
    for (i = 0; i < nSize; ++i) pbBuffer[i] = (unsigned char)ReadByte(nAddress, i, pHost->nReads);
    return nSize;
}

static void SetData(void* pContext, int nLocation, int nAddress, int nCount, const unsigned char* pbBytes) {
    Host* pHost = (Host*)pContext;
    ++pHost->nWrites;
    pHost->nWriteLocation = nLocation;
    pHost->nWriteAddress = nAddress;
    pHost->nWriteCount = nCount;
    memcpy(pHost->abWritten, pbBytes, nCount < 8 ? (size_t)nCount : 8u);
}

static void ShowValues(void* pContext, const char* pszVarName, const int32_t* plValues, int nCount) {
    Host* pHost = (Host*)pContext;
    int i;
    (void)pszVarName;
    ++pHost->nShown;
    pHost->nShownCount = nCount;
    for (i = 0; i < nCount && i < 4; ++i) pHost->alShown[i] = plValues[i];
}

static LRESULT MainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, void* pContext) {
    Host* pHost = (Host*)pContext;
    /* The host stays: it counts the control's WM_CLOSE and destroys its window itself later. */
    if (uMsg == WM_CLOSE) {
        ++pHost->nCloses;
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

static int g_nReadsWanted = 0;

static BOOL EnoughReads(void* pContext) {
    return ((Host*)pContext)->nReads >= g_nReadsWanted ? TRUE : FALSE;
}

static BOOL MainWindowClosed(void* pContext) {
    return ((Host*)pContext)->nCloses > 0 ? TRUE : FALSE;
}

static LONG GetSingleValue(IDispatch* pControl, const char* pszName, SHORT sPos) {
    VARIANT args[2];
    Answer answer;
    args[0] = TextArg(pszName);
    args[1] = ShortArg(sPos);
    answer = Call(pControl, "GetSingleValue", args, 2);
    CHECK_HR(S_OK, answer.hr);
    return V_VT(&answer.result) == VT_I4 ? V_I4(&answer.result) : -1;
}

static HRESULT CallExport(const char* pszExport) {
    HMODULE hModule = LoadLibraryA(ZARN_MODULE_PATH);
    HRESULT (*pfnExport)(void) = NULL;
    HRESULT hr = E_FAIL;
    if (hModule == NULL) return hr;
    pfnExport = (HRESULT(*)(void))GetProcAddress(hModule, pszExport);
    if (pfnExport != NULL) hr = pfnExport();
    FreeLibrary(hModule);
    return hr;
}

static void SetCommonTools(IDispatch* pControl, Host* pHost) {
    VARIANT args[1];
    args[0] = AddressArg(ZarnToolAddress(pHost->pCommonTools));
    CHECK_HR(S_OK, Call(pControl, "SetCommonTools", args, 1).hr);
}

/* The tools and the display control, all callbacks of this file. */
static int MakeTools(Host* pHost, ZarnLinkedControl** ppMeter) {
    pHost->pCommonTools = ZarnToolCreate(pHost);
    pHost->pLayer = ZarnToolCreate(pHost);
    *ppMeter = ZarnLinkedControlCreate(pHost, ShowValues, NULL);
    CHECK(pHost->pCommonTools != NULL && pHost->pLayer != NULL && *ppMeter != NULL);
    if (pHost->pCommonTools == NULL || pHost->pLayer == NULL || *ppMeter == NULL) return 0;
    CHECK(ZarnToolAddGetTool(pHost->pCommonTools, "GetTool", GetTool) == 1);
    CHECK(ZarnToolAddGetInformation(pHost->pCommonTools, "GetInformation", GetInformation) == 1);
    CHECK(ZarnToolAddGetData(pHost->pLayer, "GetData", GetData) == 1);
    CHECK(ZarnToolAddSetData(pHost->pLayer, "SetData", SetData) == 1);
    CHECK(ZarnToolAddress(pHost->pCommonTools) != 0 && ZarnLinkedControlAddress(*ppMeter) != 0);
    return 1;
}

/* The description's first read, polling, a write to the processor. */
static void CheckReadingAndWriting(IDispatch* pControl, HWND hwndControl, Host* pHost,
                                   ZarnLinkedControl* pMeter) {
    VARIANT args[4];
    int nPolled;
    int nLast;

    args[0] = TextArg(kDescription);
    CHECK_HR(S_OK, Call(pControl, "ExtractVariableFromCsvData", args, 1).hr);
    CHECK(strcmp(pHost->szAsked, "NoMsgBox;DEBUG;MESSAGEBOX;") == 0);
    /* The first read: every group once, in slot order, as the description gives it. */
    CHECK(pHost->nReads == 2);
    CHECK(pHost->aReadLocation[0] == 1 && pHost->aReadAddress[0] == 256 && pHost->aReadSize[0] == 4);
    CHECK(pHost->aReadLocation[1] == 2 && pHost->aReadAddress[1] == 16 && pHost->aReadSize[1] == 2);
    CHECK(GetSingleValue(pControl, "LEFT", 0) == ReadByte(256, 0, 1));
    CHECK(GetSingleValue(pControl, "RIGHT", 1) == ReadByte(256, 3, 1));
    CHECK(GetSingleValue(pControl, "GAIN", 0) == ReadByte(16, 0, 2));
    CHECK(GetSingleValue(pControl, "MUTE", 0) == ReadByte(16, 1, 2));

    args[0] = TextArg("LEFT");
    args[1] = ShortArg(-1);
    args[2] = TextArg("meter");
    args[3] = AddressArg(ZarnLinkedControlAddress(pMeter));
    CHECK_HR(S_OK, Call(pControl, "LinkToVariable", args, 4).hr);

    /* Polling starts 0.5 s after the load and reads the meters every 50 ms. */
    g_nReadsWanted = 2 + 5;
    CHECK(ZarnRunUntil(EnoughReads, pHost, 10000) == TRUE);
    nPolled = pHost->nReads;
    CHECK(nPolled == 7);
    for (nLast = 2; nLast < nPolled && nLast < MAX_READS; ++nLast)
        CHECK(pHost->aReadLocation[nLast] == 1 && pHost->aReadAddress[nLast] == 256 &&
              pHost->aReadSize[nLast] == 4);
    CHECK(GetSingleValue(pControl, "LEFT", 0) == ReadByte(256, 0, nPolled));
    CHECK(GetSingleValue(pControl, "LEFT", 1) == ReadByte(256, 1, nPolled));
    CHECK(GetSingleValue(pControl, "RIGHT", 0) == ReadByte(256, 2, nPolled));
    /* The preset is not polled. */
    CHECK(GetSingleValue(pControl, "GAIN", 0) == ReadByte(16, 0, 2));
    /* The display control saw every polled read of its variable. */
    CHECK(pHost->nShown == 5 && pHost->nShownCount == 2);
    CHECK(pHost->alShown[0] == ReadByte(256, 0, nPolled) && pHost->alShown[1] == ReadByte(256, 1, nPolled));

    /* A value the host writes, then sends to the processor. */
    args[0] = TextArg("");
    args[1] = TextArg("GAIN");
    args[2] = LongArg(200);
    args[3] = ShortArg(0);
    CHECK_HR(S_OK, Call(pControl, "SetSingleValue", args, 4).hr);
    CHECK(GetSingleValue(pControl, "GAIN", 0) == 200);
    CHECK(SendMessageA(hwndControl, RegisterWindowMessageA("UM_UPDATEDATASEND2HARD"), (WPARAM) "no control",
                       (LPARAM) "GAIN") == 0);
    CHECK(pHost->nWrites == 1 && pHost->nWriteLocation == 2 && pHost->nWriteAddress == 16);
    CHECK(pHost->nWriteCount == 1 && pHost->abWritten[0] == 200);

    args[0] = TextArg("LEFT");
    args[1] = TextArg("meter");
    CHECK_HR(S_OK, Call(pControl, "DetachToVariable", args, 2).hr);
}

/* The processor stops answering: the slow retry the host asked for, then the question. */
static void CheckSilentProcessor(IDispatch* pControl, Host* pHost) {
    int nBefore;
    VARIANT args[1];

    /* "NoMsgBox" true: no question, the control asks again every second. */
    pHost->bAnswering = 0;
    nBefore = pHost->nReads;
    CHECK(ZarnRunUntil(NULL, NULL, 3100) == FALSE);
    CHECK(pHost->nReads - nBefore >= 3 && pHost->nReads - nBefore <= 4);
    CHECK(pHost->nCloses == 0);

    /* Without it, the question; no presenter gives its close answer (Cancel), so the control
     * closes the host's main window ("MAINFRAMEWND") and stops polling. */
    pHost->pszNoMsgBox = NULL;
    SetCommonTools(pControl, pHost);
    CHECK_HR(S_OK, Call(pControl, "ResumeRead", args, 0).hr);
    CHECK(ZarnRunUntil(MainWindowClosed, pHost, 5000) == TRUE);
    CHECK(pHost->nCloses == 1);
    nBefore = pHost->nReads;
    CHECK(ZarnRunUntil(NULL, NULL, 2000) == FALSE);
    CHECK(pHost->nReads == nBefore);
}

int main(void) {
    Host host;
    ZarnLinkedControl* pMeter = NULL;
    BSTR bstrProgId;
    CLSID clsid;
    IDispatch* pControl = NULL;
    IOleObject* pOleObject = NULL;
    IOleWindow* pOleWindow = NULL;
    HWND hwndControl = NULL;
    HRESULT hr;

    remove(ZARN_TEST_REGISTRY);
    setenv("ZARN_REGISTRY", ZARN_TEST_REGISTRY, 1);
    setenv("ZARN_ERROR_LOG", ZARN_TEST_ERROR_LOG, 1);
    ZarnTestUseManualClock(TRUE);
    memset(&host, 0, sizeof host);
    host.pszNoMsgBox = "true";
    host.bAnswering = 1;

    CHECK_HR(S_OK, CallExport("DllRegisterServer"));
    bstrProgId = Text(kProgId);
    hr = CLSIDFromProgID(bstrProgId, &clsid);
    SysFreeString(bstrProgId);
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(&clsid, NULL, CLSCTX_INPROC_SERVER, &IID_IDispatch, (void**)&pControl);
    CHECK_HR(S_OK, hr);
    if (pControl == NULL || !MakeTools(&host, &pMeter)) return ZarnTestSummary("c_tools_tests") | 1;

    host.hwndMain = ZarnCreateWindow(NULL, "c tools host", MainWindowProc, &host);
    CHECK(host.hwndMain != NULL);
    CHECK_HR(S_OK, pControl->lpVtbl->QueryInterface(pControl, &IID_IOleObject, (void**)&pOleObject));
    if (pOleObject == NULL) return ZarnTestSummary("c_tools_tests") | 1;
    CHECK_HR(S_OK, pOleObject->lpVtbl->SetClientSite(pOleObject, NULL));
    CHECK_HR(S_OK, pOleObject->lpVtbl->DoVerb(pOleObject, OLEIVERB_INPLACEACTIVATE, NULL, NULL, 0,
                                              host.hwndMain, NULL));
    CHECK_HR(S_OK, pControl->lpVtbl->QueryInterface(pControl, &IID_IOleWindow, (void**)&pOleWindow));
    if (pOleWindow != NULL) {
        CHECK_HR(S_OK, pOleWindow->lpVtbl->GetWindow(pOleWindow, &hwndControl));
        pOleWindow->lpVtbl->Release(pOleWindow);
    }

    SetCommonTools(pControl, &host);
    CheckReadingAndWriting(pControl, hwndControl, &host, pMeter);
    CheckSilentProcessor(pControl, &host);

    /* Let go: the control first, then what it held of the host. */
    pOleObject->lpVtbl->Release(pOleObject);
    pControl->lpVtbl->Release(pControl);
    CoFreeUnusedLibraries();
    ZarnLinkedControlDestroy(pMeter);
    ZarnToolDestroy(host.pLayer);
    ZarnToolDestroy(host.pCommonTools);
    CHECK(DestroyWindow(host.hwndMain) == TRUE);
    CHECK_HR(S_OK, CallExport("DllUnregisterServer"));
    ZarnTestUseManualClock(FALSE);
    return ZarnTestSummary("c_tools_tests");
}
