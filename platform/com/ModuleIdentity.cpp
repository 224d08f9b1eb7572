#include "platform/com/detail/ModuleIdentity.h"

#include <dlfcn.h>
#include <link.h>

#include <climits>
#include <cstdlib>

namespace zplat {

namespace {

// The loader's record of the module that holds pAddress, or null.
const link_map* LinkMapOfAddress(const void* pAddress) {
    Dl_info info{};
    link_map* pLinkMap = nullptr;
    if (pAddress == nullptr ||
        dladdr1(pAddress, &info, reinterpret_cast<void**>(&pLinkMap), RTLD_DL_LINKMAP) == 0) {
        return nullptr;
    }
    return pLinkMap;
}

const link_map* LinkMapOfHandle(void* pHandle) {
    link_map* pLinkMap = nullptr;
    if (pHandle == nullptr || dlinfo(pHandle, RTLD_DI_LINKMAP, &pLinkMap) != 0) return nullptr;
    return pLinkMap;
}

std::string ProgramPath() {
    char szPath[PATH_MAX];
    char* pszResolved = realpath("/proc/self/exe", szPath);
    return pszResolved != nullptr ? std::string(pszResolved) : std::string();
}

}  // namespace

HMODULE ProgramModuleHandle() {
    // The program is never unloaded, so its handle is looked up once.
    static void* const s_pProgram = dlopen(nullptr, RTLD_LAZY);
    return static_cast<HMODULE>(s_pProgram);
}

bool IdentifyModule(const void* pAddress, ModuleIdentity& rIdentity) {
    const link_map* pLinkMap = LinkMapOfAddress(pAddress);
    if (pLinkMap == nullptr) return false;
    if (pLinkMap == LinkMapOfHandle(ProgramModuleHandle())) {
        rIdentity.hModule = ProgramModuleHandle();
        rIdentity.strPath = ProgramPath();
        return true;
    }
    // The handle dlopen gives for the module's own file. Opening it without loading adds a
    // reference, which is given back at once: the module is loaded while its code asks.
    void* pHandle = dlopen(pLinkMap->l_name, RTLD_LAZY | RTLD_NOLOAD);
    if (pHandle == nullptr) return false;
    dlclose(pHandle);
    rIdentity.hModule = static_cast<HMODULE>(pHandle);
    rIdentity.strPath = pLinkMap->l_name;
    return true;
}

bool ModuleHoldsAddress(HMODULE hModule, const void* pAddress) {
    const link_map* pHolder = LinkMapOfAddress(pAddress);
    return pHolder != nullptr && pHolder == LinkMapOfHandle(hModule);
}

}  // namespace zplat
