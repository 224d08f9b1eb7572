// minimal_host: the smallest complete host of the data manager. It registers the module given
// on its command line, creates the control by ProgID, activates it in its own window, gives it
// common tools and a communication layer, loads a description, links one display control, runs
// the message loop for a second and a half and prints what it saw.
#include <cstdio>
#include <cstring>

#include "outside/CBstr.h"
#include "outside/CZARN_OleWndEx.h"
#include "outside/ZARN_LinkedControl.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Dispatch.h"
#include "platform/com/ModuleLoading.h"
#include "platform/com/OleObject.h"
#include "platform/loop/CWnd.h"
#include "platform/loop/MessageLoop.h"
#include "platform/loop/MessageMap.h"

namespace {

// The processor: every read of a group answers with bytes that count up.
class Processor final : public CZARN_OleWndEx {
public:
    Processor() {
        AddMethod("GetData", ZARN_FORM_GETDATA, [this](void* pResult, const ZARN_ArgList& args) {
            ++nReads;
            std::vector<BYTE> bytes(static_cast<std::size_t>(args.GetInt(2)), static_cast<BYTE>(nReads));
            if (int* pnError = args.GetIntPtr(3)) *pnError = 0;
            *static_cast<CBstr**>(pResult) = new CBstr(bytes.data(), static_cast<int>(bytes.size()));
            return 1;
        });
        AddMethod("SetData", ZARN_FORM_SETDATA, [](void*, const ZARN_ArgList&) { return 1; });
    }
    int nReads = 0;
};

// The common tools: the communication layer and the main window; no information is set.
class CommonTools final : public CZARN_OleWndEx {
public:
    CommonTools(Processor& processor, CWnd& mainWindow) {
        AddMethod("GetTool", ZARN_FORM_GETTOOL, [&](void* pResult, const ZARN_ArgList& args) {
            void* pTool = nullptr;
            if (std::strcmp(args.GetText(0), "CommunicationLayer") == 0)
                pTool = static_cast<CZARN_OleWndEx*>(&processor);
            if (std::strcmp(args.GetText(0), "MAINFRAMEWND") == 0) pTool = &mainWindow;
            *static_cast<void**>(pResult) = pTool;
            return 1;
        });
        AddMethod("GetInformation", ZARN_FORM_GETINFORMATION, [](void*, const ZARN_ArgList&) { return 1; });
    }
};

// A display control: remembers the last values it was shown.
class Meter final : public IZARN_LinkedControl {
public:
    void ShowValues(const char*, const LONG* plValues, int nCount) override {
        nShown = nCount;
        if (nCount > 0) lLast = plValues[0];
    }
    void InitFromVariable(const char*, SHORT, const LONG*, int) override {}
    int nShown = 0;
    LONG lLast = 0;
};

// The host's main window: a timer ends the loop after a second and a half.
class MainWindow final : public CWnd {
public:
    void OnTimer(UINT_PTR) { PostQuitMessage(0); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MainWindow, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

// One late-bound call by name; arguments first to last.
HRESULT Call(IDispatch* pDispatch, const char16_t* pszName, std::vector<VARIANT> args,
             VARIANT* pResult = nullptr) {
    DISPID dispid = DISPID_UNKNOWN;
    auto* pszNameCopy = const_cast<LPOLESTR>(pszName);
    HRESULT hr = pDispatch->GetIDsOfNames(IID_NULL, &pszNameCopy, 1, LOCALE_USER_DEFAULT, &dispid);
    if (FAILED(hr)) return hr;
    std::vector<VARIANT> rgvarg(args.rbegin(), args.rend());
    DISPPARAMS params{rgvarg.data(), nullptr, static_cast<UINT>(rgvarg.size()), 0};
    return pDispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, pResult,
                             nullptr, nullptr);
}

VARIANT Text(const char16_t* psz) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(psz);
    return v;
}

VARIANT Number(LONGLONG n, VARTYPE vt) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    v.llVal = 0;
    if (vt == VT_I2) v.iVal = static_cast<SHORT>(n);
    if (vt == VT_I4) v.lVal = static_cast<LONG>(n);
    if (vt == VT_I8) v.llVal = n;
    return v;
}

void Clear(std::vector<VARIANT>& args) {
    for (VARIANT& v : args) VariantClear(&v);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: minimal_host path/to/ZARN_DataManager.OCX\n");
        return 2;
    }

    // 1. Register the module (as zarn-regsvr does), then create the control by its ProgID.
    HMODULE hModule = LoadLibraryA(argv[1]);
    auto pfnRegister =
        hModule ? reinterpret_cast<HRESULT (*)()>(GetProcAddress(hModule, "DllRegisterServer")) : nullptr;
    if (pfnRegister == nullptr || FAILED(pfnRegister())) {
        std::fprintf(stderr, "minimal_host: cannot register %s\n", argv[1]);
        return 1;
    }
    CLSID clsid{};
    IDispatch* pControl = nullptr;
    if (FAILED(CLSIDFromProgID(u"ZARNDATAMANAGER.ZARNDataManagerCtrl.1", &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(&pControl)))) {
        std::fprintf(stderr, "minimal_host: cannot create the control\n");
        return 1;
    }

    // 2. Activate it in the host's window: this makes the control's window (timers need it).
    MainWindow mainWindow;
    mainWindow.CreateTargetWindow(nullptr, "minimal host");
    IOleObject* pOleObject = nullptr;
    pControl->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&pOleObject));
    pOleObject->SetClientSite(nullptr);
    pOleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, mainWindow.GetSafeHwnd(), nullptr);

    // 3. The tools, the description, one linked control.
    Processor processor;
    CommonTools tools(processor, mainWindow);
    Meter meter;
    std::vector<VARIANT> args = {
        Number(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)), VT_I8)};
    Call(pControl, u"SetCommonTools", args);
    Clear(args);
    args = {Text(u":GROUPS;\r\n0;VUMeters;1;0;2\r\n:VARS;\r\nLEFT;1;1;0;0;0\r\nRIGHT;1;1;1;0;1\r\n")};
    Call(pControl, u"ExtractVariableFromCsvData", args);
    Clear(args);
    args = {Text(u"LEFT"), Number(-1, VT_I2), Text(u"meter"),
            Number(reinterpret_cast<LONG_PTR>(static_cast<IZARN_LinkedControl*>(&meter)), VT_I8)};
    Call(pControl, u"LinkToVariable", args);
    Clear(args);

    // 4. Run for 1.5 s: the start timer fires 0.5 s after the load and sets the polling timer,
    //    which reads "VUMeters" every 50 ms from then on, about twenty times.
    mainWindow.SetTimer(1, 1500);
    zplat::RunMessageLoop();

    VARIANT value;
    VariantInit(&value);
    args = {Text(u"right"), Number(0, VT_I2)};
    Call(pControl, u"GetSingleValue", args, &value);
    Clear(args);
    std::printf("reads %d\nmeter shown %d values, last %d\nRIGHT %d\n", processor.nReads, meter.nShown,
                static_cast<int>(meter.lLast), static_cast<int>(value.lVal));

    // 5. Let go: the control goes with the last reference.
    pOleObject->Release();
    pControl->Release();
    return 0;
}
