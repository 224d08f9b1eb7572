// zarn_cpp_host: an example host of the data manager written in C++20, built against the
// installed kit alone (the platform's and the companion components' headers and libraries, found
// with find_package(ZarnDataManager)).
//
// It registers the module, creates the control by its ProgID and activates it in a window of its
// own, hands it common tools and a communication layer of its own, loads a description, writes a
// value and sends it to the processor, runs the loop until the control has polled the meters six
// times, reads values back through IDispatch, shows what a failing call says, and lets everything
// go. It does what the C example host does, step by step, and prints the same lines
// (../README.md gives the made-up processor's rule and the lines).
//
//   zarn_cpp_host [--no-register] [MODULE [DESCRIPTION]]
//
// MODULE defaults to the kit's ZARN_DataManager.OCX, DESCRIPTION to its example description.
// --no-register leaves the registry as it is: on a registry that does not name the control, the
// creation fails with the result's name and sentence. Exit status 0, 1 on a failure, 2 for a
// wrong command line.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "ExampleCommonTools.h"
#include "ExampleMeter.h"
#include "ExampleProcessor.h"
#include "LateBoundCall.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/ErrorText.h"
#include "platform/com/ModuleLoading.h"
#include "platform/com/OleObject.h"
#include "platform/com/OleWindow.h"
#include "platform/loop/CWnd.h"
#include "platform/loop/MessageLoop.h"
#include "platform/loop/RegisteredMessages.h"
#include "platform/loop/WindowFunctions.h"

namespace {

constexpr const char* kProgId = "ZARNDATAMANAGER.ZARNDataManagerCtrl.1";
// The loop runs until the processor has answered this many reads: the four of the description's
// first read and six polls of the meters.
constexpr int kReadsWanted = 10;
// A description larger than this is refused.
constexpr off_t kMaxDescriptionBytes = 16L * 1024 * 1024;

int Fail(const std::string& strWhat) {
    std::fprintf(stderr, "zarn_cpp_host: %s\n", strWhat.c_str());
    return 1;
}

int Fail(const char* pszStep, HRESULT hr) {
    return Fail(std::string(pszStep) + ": " + HresultText(hr));
}

// DllRegisterServer of the module, as zarn-regsvr does it.
int Register(const char* pszModule) {
    HMODULE hModule = LoadLibraryA(pszModule);
    if (hModule == nullptr)
        return Fail(std::string("cannot load ") + pszModule + ": " + zplat::LastLoadError());
    auto pfnRegister = reinterpret_cast<HRESULT (*)()>(GetProcAddress(hModule, "DllRegisterServer"));
    const HRESULT hr = pfnRegister != nullptr ? pfnRegister() : E_FAIL;
    FreeLibrary(hModule);
    return FAILED(hr) ? Fail("DllRegisterServer", hr) : 0;
}

// The description file's bytes; false, with a line on standard error, when it cannot be read.
// Only a regular file of a sane size: a FIFO would wait for a writer, /dev/zero never end.
bool ReadDescription(const char* pszPath, std::string& strText) {
    struct stat st {};
    if (stat(pszPath, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxDescriptionBytes) {
        Fail(std::string(pszPath) + " is no readable description (a regular file up to 16 MiB)");
        return false;
    }
    std::ifstream file(pszPath, std::ios::binary);
    strText.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad() || !file.is_open()) {
        Fail(std::string("cannot read ") + pszPath);
        return false;
    }
    return true;
}

void PrintReads(const CExampleProcessor& processor, int nFrom, int nTo) {
    for (int n = nFrom; n <= nTo && n <= kReadsWanted; ++n) {
        const ExampleRead& read = processor.GetReads()[static_cast<std::size_t>(n - 1)];
        std::printf("read %d: location %d address %d size %d\n", n, read.nLocation, read.nAddress,
                    read.nSize);
    }
}

LONG GetSingleValue(IDispatch* pControl, const char* pszName, SHORT sPosition) {
    return static_cast<LONG>(CallByName(pControl, "GetSingleValue", {pszName, sPosition}).nValue);
}

// Each variable's size (GetValueSize) and its values (GetSingleValue from position 0; one
// position for a variable that is not there).
void PrintValues(IDispatch* pControl) {
    for (const char* pszName :
         {"INPUT1_METER", "INPUT8_METER", "SLOT1_PLUGIN", "SLOT4_BYPASS", "INPUT1_GAIN", "EQUALISER_BANDS",
          "PRESET_NAME", "SAMPLE_RATE", "OUTPUT_ROUTING", "NO_SUCH_VARIABLE"}) {
        const LONG lSize = static_cast<LONG>(CallByName(pControl, "GetValueSize", {pszName}).nValue);
        std::printf("%s size %ld:", pszName, static_cast<long>(lSize));
        for (LONG lPosition = 0; lPosition < (lSize > 0 ? lSize : 1); ++lPosition)
            std::printf(" %ld",
                        static_cast<long>(GetSingleValue(pControl, pszName, static_cast<SHORT>(lPosition))));
        std::printf("\n");
    }
}

// A call the host gets wrong: its result, the argument it names, and its sentence from the
// EXCEPINFO and from the thread's error object.
void PrintFailingCall(IDispatch* pControl) {
    const LateBoundResult result = CallByName(pControl, "GetSingleValue", {"INPUT1_GAIN", "first"});
    const char* pszName = zplat::HResultName(result.hr);
    std::printf("GetSingleValue(\"INPUT1_GAIN\", \"first\"): %s, argument %u: %s\n",
                pszName != nullptr ? pszName : "?", result.uArgErr, result.strDescription.c_str());
    IErrorInfo* pInfo = nullptr;
    BSTR bstrDescription = nullptr;
    std::string strObject;
    if (GetErrorInfo(0, &pInfo) == S_OK && pInfo->GetDescription(&bstrDescription) == S_OK)
        strObject = AsciiFromBstr(bstrDescription);
    std::printf("error object: %s\n", strObject.c_str());
    SysFreeString(bstrDescription);
    if (pInfo != nullptr) pInfo->Release();
}

// The host's main window: the control's parent.
class CExampleMainWindow final : public CWnd {};

// Closes the control when the host's part of it ends, on every way out: that destroys the
// control's window and with it its timers, before the tools and the display control go.
class CCloseOnExit {
public:
    explicit CCloseOnExit(IOleObject* pOleObject) : m_pOleObject(pOleObject) {}
    ~CCloseOnExit() { m_pOleObject->Close(OLECLOSE_NOSAVE); }
    CCloseOnExit(const CCloseOnExit&) = delete;
    CCloseOnExit& operator=(const CCloseOnExit&) = delete;

private:
    IOleObject* m_pOleObject;
};

// The control's life in the host, from activation to Close.
int Run(IDispatch* pControl, IOleObject* pOleObject, std::string& strDescription) {
    CExampleMainWindow mainWindow;
    if (!mainWindow.CreateTargetWindow(nullptr, "zarn_cpp_host")) return Fail("cannot make the main window");
    CExampleProcessor processor;
    CExampleCommonTools tools(processor, mainWindow);
    CExampleMeter meter;
    const CCloseOnExit closeOnExit(pOleObject);

    // Activated in the host's window: the control's own window, its timers and messages.
    IOleWindow* pOleWindow = nullptr;
    HWND hwndControl = nullptr;
    pOleObject->SetClientSite(nullptr);
    HRESULT hr =
        pOleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, mainWindow.GetSafeHwnd(), nullptr);
    if (SUCCEEDED(hr)) hr = pControl->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&pOleWindow));
    if (SUCCEEDED(hr)) hr = pOleWindow->GetWindow(&hwndControl);
    if (pOleWindow != nullptr) pOleWindow->Release();
    if (FAILED(hr)) return Fail("activating the control", hr);

    // The tools, then the description: the control reads every group once.
    const auto lToolsAddress =
        static_cast<LONGLONG>(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
    if (FAILED(hr = CallByName(pControl, "SetCommonTools", {lToolsAddress}).hr))
        return Fail("SetCommonTools", hr);
    if (FAILED(hr = CallByName(pControl, "ExtractVariableFromCsvData", {strDescription.c_str()}).hr))
        return Fail("ExtractVariableFromCsvData", hr);
    strDescription.clear();
    std::printf("description loaded\n");
    PrintReads(processor, 1, processor.GetReadCount());

    // A value written, read back, and sent to the processor.
    if (FAILED(hr = CallByName(pControl, "SetSingleValue", {"", "INPUT1_GAIN", LONG{200}, SHORT{0}}).hr))
        return Fail("SetSingleValue", hr);
    std::printf("INPUT1_GAIN set to 200, reads back %ld\n",
                static_cast<long>(GetSingleValue(pControl, "INPUT1_GAIN", 0)));
    SendMessageA(hwndControl, RegisterWindowMessageA("UM_UPDATEDATASEND2HARD"), reinterpret_cast<WPARAM>(""),
                 reinterpret_cast<LPARAM>("INPUT1_GAIN"));
    const ExampleWrite& write = processor.GetLastWrite();
    std::printf("writes %d, the last: location %d address %d count %d, first byte %d\n",
                processor.GetWriteCount(), write.nLocation, write.nAddress, write.nCount, write.nFirstByte);

    // A display control on the first meter, then the loop until the control has polled.
    const auto lMeterAddress =
        static_cast<LONGLONG>(reinterpret_cast<LONG_PTR>(static_cast<IZARN_LinkedControl*>(&meter)));
    if (FAILED(hr =
                   CallByName(pControl, "LinkToVariable", {"INPUT1_METER", SHORT{-1}, "meter", lMeterAddress})
                       .hr))
        return Fail("LinkToVariable", hr);
    const int nBefore = processor.GetReadCount();
    const bool bPolled =
        zplat::RunUntil([&] { return processor.GetReadCount() >= kReadsWanted; }, std::chrono::seconds(30));
    CallByName(pControl, "DetachToVariable", {"INPUT1_METER", "meter"});
    if (!bPolled) return Fail("the control did not poll within 30 s");
    std::printf("polled\n");
    PrintReads(processor, nBefore + 1, processor.GetReadCount());
    std::printf("meter on INPUT1_METER: shown %d times, last %ld %ld\n", meter.GetShownCount(),
                static_cast<long>(meter.GetLast(0)), static_cast<long>(meter.GetLast(1)));

    PrintValues(pControl);
    PrintFailingCall(pControl);
    return 0;
}

// CoInitialize for the life of main, paired with its CoUninitialize on every way out.
class CComScope {
public:
    CComScope() { CoInitialize(nullptr); }
    ~CComScope() { CoUninitialize(); }
    CComScope(const CComScope&) = delete;
    CComScope& operator=(const CComScope&) = delete;
};

}  // namespace

int main(int argc, char** argv) {
    const char* pszModule = ZARN_HOST_MODULE;
    const char* pszDescription = ZARN_HOST_DESCRIPTION;
    bool bRegister = true;
    int iArg = 1;
    if (iArg < argc && std::strcmp(argv[iArg], "--no-register") == 0) {
        bRegister = false;
        ++iArg;
    }
    if (iArg < argc) pszModule = argv[iArg++];
    if (iArg < argc) pszDescription = argv[iArg++];
    if (iArg < argc || (argc > 1 && argv[1][0] == '-' && bRegister)) {
        std::fprintf(stderr, "usage: zarn_cpp_host [--no-register] [MODULE [DESCRIPTION]]\n");
        return 2;
    }

    const CComScope com;
    std::string strDescription;
    if (!ReadDescription(pszDescription, strDescription)) return 1;
    if (bRegister && Register(pszModule) != 0) return 1;

    // The control by its ProgID; the registry (ZARN_REGISTRY, else the user's) names its module.
    CLSID clsid{};
    BSTR bstrProgId = BstrFromAscii(kProgId);
    HRESULT hr = bstrProgId != nullptr ? CLSIDFromProgID(bstrProgId, &clsid) : E_OUTOFMEMORY;
    SysFreeString(bstrProgId);
    if (FAILED(hr)) return Fail("CLSIDFromProgID", hr);
    IDispatch* pControl = nullptr;
    IOleObject* pOleObject = nullptr;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                          reinterpret_cast<void**>(&pControl));
    if (SUCCEEDED(hr)) hr = pControl->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&pOleObject));
    if (FAILED(hr)) {
        if (pControl != nullptr) pControl->Release();
        return Fail("CoCreateInstance", hr);
    }
    std::printf("created %s\n", kProgId);

    const int nStatus = Run(pControl, pOleObject, strDescription);

    // Let go: the control first; the module goes once nothing of it is in use.
    pOleObject->Release();
    pControl->Release();
    CoFreeUnusedLibraries();
    if (nStatus == 0) std::printf("released\n");
    // Lines that could not be written (a full disk, a closed pipe) make the run a failure.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return Fail("cannot write to standard output");
    return nStatus;
}
