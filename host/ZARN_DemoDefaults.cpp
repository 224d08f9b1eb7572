/*
 * Builds the default paths from the folder of the running program, so a moved tree still finds its
 * own module and examples. The registry path comes from the platform layer instead.
 */
#include "host/ZARN_DemoDefaults.h"

#include <filesystem>
#include <system_error>

#include "platform/com/ModuleLoading.h"
#include "platform/com/RegistryPath.h"

namespace {

std::filesystem::path ProgramFolder() {
    char szProgram[4096] = "";
    const DWORD nLength = GetModuleFileNameA(nullptr, szProgram, sizeof(szProgram));
    // A length of 0 means failure and one that fills the buffer means a cut path; both fall back
    // to the current folder.
    if (nLength == 0 || nLength >= sizeof(szProgram) - 1) return std::filesystem::current_path();
    return std::filesystem::path(szProgram).parent_path();
}

}  // namespace

std::string ZARN_DemoProgramFolder() {
    return ProgramFolder().string();
}

std::string ZARN_DemoDefaultModule() {
    // The ".." parts are folded as text only, so the module need not exist yet.
    return (ProgramFolder() / ZARN_DEMO_MODULES / "ZARN_DataManager.OCX").lexically_normal().string();
}

std::string ZARN_DemoExamplesFolder() {
    const std::filesystem::path installed =
        (ProgramFolder() / ZARN_DEMO_INSTALLED_EXAMPLES).lexically_normal();
    std::error_code error;
    // With the error code, a folder that cannot be examined counts as absent instead of throwing.
    if (std::filesystem::is_directory(installed, error)) return installed.string();
    return std::filesystem::path(ZARN_DEMO_SOURCE_EXAMPLES).lexically_normal().string();
}

std::string ZARN_DemoDefaultRegistry() {
    return zplat::RegistryPath().value_or("");
}
