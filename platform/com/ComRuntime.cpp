#include "platform/com/ComRuntime.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

#include "platform/com/ClassKeys.h"
#include "platform/com/GuidText.h"
#include "platform/com/ModuleLoading.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/detail/ClassObjectTable.h"
#include "platform/com/detail/RegistryStore.h"

namespace {

using DllGetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
using DllCanUnloadNowFn = HRESULT (*)();

thread_local unsigned t_nInitCount = 0;

// A module loaded for its classes. nCalls counts the threads inside its DllGetClassObject, so
// that CoFreeUnusedLibraries never unloads it under their feet.
struct LoadedModule {
    HMODULE hModule = nullptr;
    DllGetClassObjectFn pfnGetClassObject = nullptr;
    int nCalls = 0;
};

// The process's modules by registered path. The lock is held while a module is loaded (so it is
// loaded once however many threads ask) and while DllCanUnloadNow runs, never while a module
// makes a class object. It may be taken again by the thread that holds it: a module's load-time
// initialisation may itself ask for a class.
std::recursive_mutex g_modulesLock;
using ModulesGuard = std::lock_guard<std::recursive_mutex>;
std::map<std::string, LoadedModule>& Modules() {
    static auto* pModules = new std::map<std::string, LoadedModule>;  // outlives every static of the process
    return *pModules;
}

// ProgIDs are ASCII; anything else is refused rather than guessed at.
std::optional<std::string> AsciiFromWide(LPCOLESTR psz) {
    std::string text;
    for (; *psz != 0; ++psz) {
        if (*psz > 0x7F) return std::nullopt;
        text.push_back(static_cast<char>(*psz));
    }
    return text;
}

HRESULT ServerPath(REFCLSID rclsid, std::string& path) {
    std::optional<std::string> value;
    const std::string key = zplat::InprocServerKey(rclsid);
    if (HRESULT hr = zplat::ReadRegistryValue(key, "", value); FAILED(hr)) return hr;
    if (!value || value->empty()) return REGDB_E_CLASSNOTREG;
    path = std::move(*value);
    return S_OK;
}

// The module of path, loaded when it is not yet, with one more call counted on it.
HRESULT EnterModule(const std::string& path, LoadedModule*& pModule) {
    ModulesGuard guard(g_modulesLock);
    auto found = Modules().find(path);
    if (found == Modules().end()) {
        HMODULE hModule = LoadLibraryA(path.c_str());
        if (hModule == nullptr) return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
        auto pfn = reinterpret_cast<DllGetClassObjectFn>(GetProcAddress(hModule, "DllGetClassObject"));
        if (pfn == nullptr) {
            FreeLibrary(hModule);
            return CO_E_ERRORINDLL;
        }
        // The module's initialisation may have entered it already; the table keeps one reference.
        bool bInserted = false;
        std::tie(found, bInserted) = Modules().emplace(path, LoadedModule{hModule, pfn, 0});
        if (!bInserted) FreeLibrary(hModule);
    }
    pModule = &found->second;
    ++pModule->nCalls;
    return S_OK;
}

void LeaveModule(LoadedModule* pModule) {
    ModulesGuard guard(g_modulesLock);
    --pModule->nCalls;
}

HRESULT GetClassObject(REFCLSID rclsid, DWORD dwClsContext, REFIID riid, LPVOID* ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    // The process's own classes come first: a class it registered needs no registry entry.
    if (IUnknown* pRegistered = zplat::detail::TakeRegisteredClassObject(rclsid, dwClsContext)) {
        const HRESULT hr = pRegistered->QueryInterface(riid, ppv);
        pRegistered->Release();
        if (FAILED(hr)) *ppv = nullptr;
        return hr;
    }
    if ((dwClsContext & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
    std::string path;
    if (HRESULT hr = ServerPath(rclsid, path); FAILED(hr)) return hr;
    LoadedModule* pModule = nullptr;
    if (HRESULT hr = EnterModule(path, pModule); FAILED(hr)) return hr;
    HRESULT hr = pModule->pfnGetClassObject(rclsid, riid, ppv);
    LeaveModule(pModule);
    if (SUCCEEDED(hr) && *ppv == nullptr) hr = E_UNEXPECTED;  // success without an object
    if (FAILED(hr)) *ppv = nullptr;
    return hr;
}

}  // namespace

HRESULT CoInitialize(LPVOID pvReserved) {
    return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED);
}

HRESULT CoInitializeEx(LPVOID, DWORD) {
    return t_nInitCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (t_nInitCount > 0) --t_nInitCount;
}

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID, REFIID riid, LPVOID* ppv) {
    try {
        return GetClassObject(rclsid, dwClsContext, riid, ppv);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    IClassFactory* pFactory = nullptr;
    HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory,
                                  reinterpret_cast<LPVOID*>(&pFactory));
    if (FAILED(hr)) return hr;
    hr = pFactory->CreateInstance(pUnkOuter, riid, ppv);
    pFactory->Release();
    return hr;
}

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid) {
    if (lpszProgID == nullptr || lpclsid == nullptr) return E_INVALIDARG;
    *lpclsid = CLSID{};
    try {
        const std::optional<std::string> progID = AsciiFromWide(lpszProgID);
        // A "\" would reach into another key's subkeys.
        if (!progID || progID->empty() || progID->find('\\') != std::string::npos) return CO_E_CLASSSTRING;
        std::optional<std::string> value;
        if (HRESULT hr = zplat::ReadRegistryValue(*progID + "\\CLSID", "", value); FAILED(hr)) return hr;
        if (!value || !zplat::GuidFromString(*value, *lpclsid)) return CO_E_CLASSSTRING;
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID) {
    if (lplpszProgID == nullptr) return E_INVALIDARG;
    *lplpszProgID = nullptr;
    try {
        std::optional<std::string> value;
        const std::string key = zplat::ClassKey(clsid) + "\\ProgID";
        if (HRESULT hr = zplat::ReadRegistryValue(key, "", value); FAILED(hr)) return hr;
        if (!value || value->empty()) return REGDB_E_CLASSNOTREG;
        for (char ch : *value)
            if (static_cast<unsigned char>(ch) > 0x7F) return CO_E_CLASSSTRING;
        auto* pszProgID = static_cast<LPOLESTR>(CoTaskMemAlloc((value->size() + 1) * sizeof(OLECHAR)));
        if (pszProgID == nullptr) return E_OUTOFMEMORY;
        for (std::size_t i = 0; i < value->size(); ++i) pszProgID[i] = static_cast<OLECHAR>((*value)[i]);
        pszProgID[value->size()] = 0;
        *lplpszProgID = pszProgID;
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

void CoFreeUnusedLibraries() {
    ModulesGuard guard(g_modulesLock);
    for (auto it = Modules().begin(); it != Modules().end();) {
        LoadedModule& module = it->second;
        // A module without DllCanUnloadNow cannot say it is unused, so it stays.
        auto pfnCanUnload =
            reinterpret_cast<DllCanUnloadNowFn>(GetProcAddress(module.hModule, "DllCanUnloadNow"));
        if (module.nCalls == 0 && pfnCanUnload != nullptr && pfnCanUnload() == S_OK) {
            FreeLibrary(module.hModule);
            it = Modules().erase(it);
        } else {
            ++it;
        }
    }
}
