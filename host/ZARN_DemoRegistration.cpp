/*
 * Compares the file the registry names for the control's class with the module the host was given,
 * and runs that module's DllRegisterServer when the two differ or nothing is registered. The
 * result starts out as Failed, so an error return fills in only the HRESULT and the text. The
 * module stays loaded only after a successful registration, and its handle then passes to the
 * caller.
 */
#include "host/ZARN_DemoRegistration.h"

#include <filesystem>
#include <system_error>

#include "host/CZARN_DemoControl.h"
#include "platform/com/ClassKeys.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/ErrorText.h"
#include "platform/com/ModuleLoading.h"
#include "platform/com/RegistryAccess.h"

namespace {

using SelfRegistration = HRESULT (*)();

// The clean-up works on the text alone and resolves no links; when no absolute path can be formed,
// the text comes back as given.
std::string FullPath(const std::string& strPath) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(strPath, error);
    if (error) return strPath;
    return path.lexically_normal().string();
}

// Equal spellings match without a look at the disk. Otherwise the file system decides, and an
// error there counts as a different file, which leads to a new registration.
bool SameFile(const std::string& strA, const std::string& strB) {
    if (strA == strB) return true;
    std::error_code error;
    return std::filesystem::equivalent(strA, strB, error) && !error;
}

}  // namespace

std::optional<std::string> ZARN_DemoRegisteredModule() {
    CLSID clsid{};
    if (FAILED(CLSIDFromProgID(CZARN_DemoControl::kProgId, &clsid))) return std::nullopt;
    std::optional<std::string> path;
    const std::string strKey = zplat::InprocServerKey(clsid);
    // An empty value is treated like a missing one, so callers never receive an empty path.
    if (FAILED(zplat::ReadRegistryValue(strKey, "", path)) || (path && path->empty())) return std::nullopt;
    return path;
}

ZARN_DemoRegistrationResult ZARN_DemoEnsureRegistered(const std::string& strModule) {
    ZARN_DemoRegistrationResult result;
    result.strModulePath = FullPath(strModule);
    const std::optional<std::string> registered = ZARN_DemoRegisteredModule();
    result.strWasAt = registered.value_or("");
    if (registered && SameFile(*registered, result.strModulePath)) {
        result.eOutcome = EZARN_DemoRegistration::AlreadyRegistered;
        return result;
    }

    HMODULE hModule = LoadLibraryA(result.strModulePath.c_str());
    if (hModule == nullptr) {
        result.hr = HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
        result.strError = "cannot load the module " + result.strModulePath + ": " + zplat::LastLoadError();
        return result;
    }
    auto pfnRegister = reinterpret_cast<SelfRegistration>(GetProcAddress(hModule, "DllRegisterServer"));
    // The lookup above may have left a reason of its own: only the registration's counts now.
    zplat::ClearLastRegistryError();
    // A missing export becomes an HRESULT too, so the one failure branch below reports both cases
    // and unloads the module.
    result.hr = pfnRegister != nullptr ? pfnRegister() : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    if (FAILED(result.hr)) {
        result.strError =
            "DllRegisterServer in " + result.strModulePath + " failed: " + zplat::DescribeHResult(result.hr);
        if (!zplat::LastRegistryError().text.empty())
            result.strError += " (" + zplat::LastRegistryError().text + ")";
        FreeLibrary(hModule);
        return result;
    }
    result.eOutcome = EZARN_DemoRegistration::Registered;
    result.hModule = hModule;
    return result;
}

const char* ZARN_DemoRegistrationName(EZARN_DemoRegistration eOutcome) {
    switch (eOutcome) {
        case EZARN_DemoRegistration::AlreadyRegistered:
            return "already";
        case EZARN_DemoRegistration::Registered:
            return "registered";
        case EZARN_DemoRegistration::Failed:
            break;
    }
    return "failed";
}
