// zarn-regsvr: registers an in-process module, or unregisters it, by calling its own
// DllRegisterServer or DllUnregisterServer, as hosts' installers do (docs/registry.md).
//   zarn-regsvr [-u] [-s] [--registry PATH] path/to/module
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/com/ComBase.h"
#include "platform/com/ErrorText.h"
#include "platform/com/ModuleLoading.h"
#include "platform/com/RegistryAccess.h"
#include "platform/com/RegistryPath.h"
#include "tools/regsvr/ExitStatus.h"

namespace {

using zarn_regsvr::ExitStatus;
using zplat::DescribeHResult;

// ResultText.cpp has the same 193 in its table; the two must agree for DescribeResult to find a
// name for this failure.
constexpr DWORD kErrorBadExeFormat = 193;

using SelfRegistration = HRESULT (*)();

// The command line as CLI11 fills it in; an empty strRegistry leaves the environment as it is.
struct Options {
    bool bUnregister = false;
    bool bSilent = false;
    std::string strRegistry;
    std::string strModule;
};

// A name without a folder is the file in the current folder, not one the loader would search for
// in its library path.
std::string ModuleArgument(const std::string& strModule) {
    return strModule.find('/') == std::string::npos ? "./" + strModule : strModule;
}

int Run(const Options& options) {
    const char* pszEntry = options.bUnregister ? "DllUnregisterServer" : "DllRegisterServer";
    const auto report = [&options](std::FILE* pOut, const std::string& strLine) {
        if (!options.bSilent) std::fprintf(pOut, "zarn-regsvr: %s\n", strLine.c_str());
    };
    if (!options.strRegistry.empty()) setenv(zplat::kRegistrySetting, options.strRegistry.c_str(), 1);

    const std::string strModule = ModuleArgument(options.strModule);
    HMODULE hModule = LoadLibraryA(strModule.c_str());
    if (hModule == nullptr) {
        std::error_code error;
        const bool bExists = std::filesystem::exists(strModule, error);
        const HRESULT hr = HRESULT_FROM_WIN32(bExists ? kErrorBadExeFormat : ERROR_MOD_NOT_FOUND);
        report(stderr, "cannot load " + options.strModule + ": " + DescribeHResult(hr) + "; " +
                           zplat::LastLoadError());
        return ExitStatus(hr);
    }
    char szPath[4096] = "";
    if (GetModuleFileNameA(hModule, szPath, sizeof(szPath)) == 0)
        std::snprintf(szPath, sizeof(szPath), "%s", strModule.c_str());

    HRESULT hr = HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    if (FARPROC pfn = GetProcAddress(hModule, pszEntry)) {
        // The result says which step failed; the registry, when it was the cause, says why.
        zplat::ClearLastRegistryError();
        hr = reinterpret_cast<SelfRegistration>(pfn)();
        if (SUCCEEDED(hr)) {
            report(stdout, std::string(pszEntry) + " in " + szPath + " succeeded: " + DescribeHResult(hr));
        } else {
            std::string strLine = std::string(pszEntry) + " in " + szPath + " failed: " + DescribeHResult(hr);
            if (const zplat::RegistryError& error = zplat::LastRegistryError();
                error.failure != zplat::RegistryFailure::None && !error.text.empty())
                strLine += "; registry: " + error.text;
            report(stderr, strLine);
        }
    } else {
        report(stderr, std::string(szPath) + " has no " + pszEntry + ": " + DescribeHResult(hr));
    }
    FreeLibrary(hModule);
    return ExitStatus(hr);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app(
        "Registers an in-process module (or unregisters it with -u) through its own "
        "DllRegisterServer (DllUnregisterServer).\nExit status: 0 on success; otherwise the "
        "low 8 bits of the HRESULT (255 when those are 0), which is printed in full.",
        "zarn-regsvr");
    app.add_flag("-u,--unregister", options.bUnregister,
                 "call DllUnregisterServer instead of DllRegisterServer");
    app.add_flag("-s,--silent", options.bSilent, "print nothing; the exit status alone tells the result");
    // An empty path would leave ZARN_REGISTRY empty, which means the user's own registry: a
    // script's unset variable must not register there.
    app.add_option("--registry", options.strRegistry,
                   "the registry file to use for the call (sets ZARN_REGISTRY); not empty")
        ->check(CLI::Validator(
            [](const std::string& strPath) {
                return strPath.empty() ? std::string("names no file") : std::string();
            },
            "PATH"));
    app.add_option("module", options.strModule, "the module's file")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        // A wrong command line is an invalid argument, reported like every other failure.
        return ExitStatus(E_INVALIDARG);
    }
    return Run(options);
}
