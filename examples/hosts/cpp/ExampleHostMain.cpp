// zarn-example-host: a host of the data manager built against the installed kit alone. It
// registers the module when asked (--register), creates the control by its ProgID, activates it
// in a window of its own, hands it its common tools and the example description, runs the loop
// until the control has polled the processor three times, reads and writes values through
// IDispatch, prints what it saw and releases everything.
//   zarn-example-host [--register] [description.csv]
// Exit status 0, 1 when a step fails (one line on standard error), 2 for a wrong command line.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ExampleCommonTools.h"
#include "ExampleProcessor.h"
#include "LateBoundCall.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/ModuleLoading.h"
#include "platform/com/OleObject.h"
#include "platform/com/OleWindow.h"
#include "platform/loop/CWnd.h"
#include "platform/loop/MessageLoop.h"
#include "platform/loop/RegisteredMessages.h"
#include "platform/loop/WindowFunctions.h"

namespace {

constexpr const char16_t* kProgId = u"ZARNDATAMANAGER.ZARNDataManagerCtrl.1";
constexpr const char* kHostName = "example host";  // the name the host's writes go by
// The description's load reads its four groups once; the three reads after it are the control's
// polling of "VUMeters" on its timers.
constexpr int kReadsToWaitFor = 7;

int Fail(const std::string& strWhat) {
    std::fprintf(stderr, "zarn-example-host: %s\n", strWhat.c_str());
    return 1;
}

// What zarn-regsvr does: load the module by its path and call its DllRegisterServer.
HRESULT RegisterModule(const char* pszModule) {
    HMODULE hModule = LoadLibraryA(pszModule);
    if (hModule == nullptr) return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
    auto pfnRegister = reinterpret_cast<HRESULT (*)()>(GetProcAddress(hModule, "DllRegisterServer"));
    const HRESULT hr = pfnRegister != nullptr ? pfnRegister() : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    FreeLibrary(hModule);
    return hr;
}

// Only a regular file of a sane size: a FIFO would wait for a writer, /dev/zero never end.
bool ReadFile(const char* pszPath, std::string& strText) {
    constexpr std::uintmax_t kMaxBytes = 64 << 20;
    std::error_code error;
    if (!std::filesystem::is_regular_file(pszPath, error) ||
        std::filesystem::file_size(pszPath, error) > kMaxBytes)
        return false;
    std::ifstream file(pszPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    strText = text.str();
    return file.good() && !strText.empty();
}

// A variable's values as the host reads them: its count, then each value by its index.
void PrintValues(IDispatch* pControl, const char* pszName) {
    const LONG lCount = static_cast<LONG>(CallByName(pControl, "GetValueSize", {pszName}).nValue);
    std::printf("%s:", pszName);
    for (SHORT i = 0; i < lCount; ++i)
        std::printf(" %lld",
                    static_cast<long long>(CallByName(pControl, "GetSingleValue", {pszName, i}).nValue));
    std::printf("\n");
}

// CoInitialize for the life of main, paired with its CoUninitialize on every way out.
class CComScope {
public:
    CComScope() { CoInitialize(nullptr); }
    ~CComScope() { CoUninitialize(); }
    CComScope(const CComScope&) = delete;
    CComScope& operator=(const CComScope&) = delete;
};

// The host's main window: the control's parent, and the frame it closes when the user leaves.
class CExampleMainWindow final : public CWnd {};

int RunControl(IDispatch* pControl, const char* pszDescription) {
    std::string strDescription;
    if (!ReadFile(pszDescription, strDescription))
        return Fail(std::string("cannot read ") + pszDescription + ": not a regular file of at most 64 MiB");

    // Activation makes the control's window, which its timers need.
    CExampleMainWindow mainWindow;
    mainWindow.CreateTargetWindow(nullptr, "zarn example host");
    IOleObject* pOleObject = nullptr;
    IOleWindow* pOleWindow = nullptr;
    HWND hwndControl = nullptr;
    pControl->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&pOleObject));
    pControl->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&pOleWindow));
    pOleObject->SetClientSite(nullptr);
    HRESULT hr =
        pOleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, mainWindow.GetSafeHwnd(), nullptr);
    if (SUCCEEDED(hr)) hr = pOleWindow->GetWindow(&hwndControl);
    pOleWindow->Release();
    if (FAILED(hr)) {
        pOleObject->Release();
        return Fail("cannot activate the control: " + HresultText(hr));
    }

    // The tools first, then the description: its load reads every group once.
    CExampleProcessor processor;
    CExampleCommonTools tools(processor, mainWindow);
    CallByName(pControl, "SetCommonTools",
               {static_cast<LONGLONG>(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)))});
    hr = CallByName(pControl, "ExtractVariableFromCsvData", {strDescription.c_str()}).hr;
    if (FAILED(hr)) {
        pOleObject->Release();
        return Fail("ExtractVariableFromCsvData failed: " + HresultText(hr));
    }

    // Polling starts 500 ms after the load, then reads "VUMeters" every 50 ms.
    const bool bPolled = zplat::RunUntil([&] { return processor.GetReadCount() >= kReadsToWaitFor; },
                                         std::chrono::seconds(30));
    if (bPolled) {
        for (const char* pszName : {"INPUT1_METER", "INPUT8_METER", "SLOT1_PLUGIN", "INPUT1_GAIN",
                                    "EQUALISER_BANDS", "OUTPUT_ROUTING"})
            PrintValues(pControl, pszName);

        // A value written by the host, then sent to the processor by the registered message.
        CallByName(pControl, "SetSingleValue", {kHostName, "INPUT1_GAIN", LONG{200}, SHORT{0}});
        PrintValues(pControl, "INPUT1_GAIN");
        SendMessageA(hwndControl, RegisterWindowMessageA("UM_UPDATEDATASEND2HARD"),
                     reinterpret_cast<WPARAM>(kHostName), reinterpret_cast<LPARAM>("INPUT1_GAIN"));
        const LateBoundResult absent = CallByName(pControl, "GetSingleValue", {"NO_SUCH_VARIABLE", SHORT{0}});
        std::printf("NO_SUCH_VARIABLE reads %lld\n", static_cast<long long>(absent.nValue));
    }

    // Closing destroys the control's window and with it its timers; the last Release deletes it.
    pOleObject->Close(OLECLOSE_NOSAVE);
    pOleObject->Release();
    if (!bPolled) return Fail("the control did not poll the processor within 30 s");
    std::printf("reads %d\n", processor.GetReadCount());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool bRegister = false;
    const char* pszDescription = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--register") == 0) {
            bRegister = true;
        } else if (argv[i][0] != '-' && pszDescription == nullptr) {
            pszDescription = argv[i];
        } else {
            std::fprintf(stderr, "usage: zarn-example-host [--register] [description.csv]\n");
            return 2;
        }
    }

    const CComScope com;
    if (bRegister) {
        if (const HRESULT hr = RegisterModule(ZARN_EXAMPLE_MODULE); FAILED(hr))
            return Fail(std::string("cannot register ") + ZARN_EXAMPLE_MODULE + ": " + HresultText(hr));
    }

    // The registry (ZARN_REGISTRY, else the user's) names the module that serves the ProgID.
    CLSID clsid{};
    HRESULT hr = CLSIDFromProgID(kProgId, &clsid);
    if (hr == CO_E_CLASSSTRING)
        return Fail("CLSIDFromProgID(ZARNDATAMANAGER.ZARNDataManagerCtrl.1) failed: " + HresultText(hr) +
                    ": the control is not registered; register it with zarn-regsvr " ZARN_EXAMPLE_MODULE
                    " or run with --register");
    if (FAILED(hr))
        return Fail("CLSIDFromProgID(ZARNDATAMANAGER.ZARNDataManagerCtrl.1) failed: " + HresultText(hr));
    IDispatch* pControl = nullptr;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                          reinterpret_cast<void**>(&pControl));
    if (FAILED(hr)) return Fail("CoCreateInstance failed: " + HresultText(hr));

    const int nStatus =
        RunControl(pControl, pszDescription != nullptr ? pszDescription : ZARN_EXAMPLE_DESCRIPTION);
    pControl->Release();
    // The module goes once nothing of it is in use.
    CoFreeUnusedLibraries();
    if (nStatus == 0) std::printf("released\n");
    return nStatus;
}
