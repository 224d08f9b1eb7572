#include "platform/com/ModuleLoading.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

thread_local std::string t_lastLoadError;

void NoteFailure(const char* pszWhat) {
    const char* pszReason = dlerror();
    t_lastLoadError = pszWhat;
    if (pszReason != nullptr) {
        t_lastLoadError += ": ";
        t_lastLoadError += pszReason;
    }
}

// What a path names when it is no regular file; null for a regular file or one that cannot be
// looked at (the loader then gives its own reason).
const char* NotAFile(const std::string& strPath) {
    struct stat info {};
    if (stat(strPath.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return nullptr;
    if (S_ISDIR(info.st_mode)) return "a directory";
    if (S_ISFIFO(info.st_mode)) return "a FIFO";
    if (S_ISCHR(info.st_mode)) return "a character device";
    if (S_ISBLK(info.st_mode)) return "a block device";
    if (S_ISSOCK(info.st_mode)) return "a socket";
    return "no regular file";
}

// The file of a loaded module: the loader's name for it, or for the program (which the loader
// names "") the executable.
std::string FileOf(void* pHandle) {
    link_map* pMap = nullptr;
    if (pHandle != nullptr && dlinfo(pHandle, RTLD_DI_LINKMAP, &pMap) != 0) return {};
    if (pMap != nullptr && pMap->l_name != nullptr && pMap->l_name[0] != '\0') return pMap->l_name;
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.string();
}

// Copies text into the caller's nSize bytes, cut to nSize - 1 characters when it does not fit:
// the length without the zero, or nSize when cut.
DWORD CopyCut(const std::string& text, LPSTR lpBuffer, DWORD nSize) {
    if (text.size() >= nSize) {
        std::memcpy(lpBuffer, text.data(), nSize - 1);
        lpBuffer[nSize - 1] = '\0';
        return nSize;
    }
    std::memcpy(lpBuffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR lpLibFileName) {
    if (lpLibFileName == nullptr || *lpLibFileName == '\0') {
        t_lastLoadError = "LoadLibraryA: no file name";
        return nullptr;
    }
    // Made absolute now, so that the module's name (GetModuleFileNameA) does not depend on a
    // later change of the current directory.
    std::string strPath = lpLibFileName;
    if (strPath.find('/') != std::string::npos && strPath.front() != '/') {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(strPath, error);
        if (!error) strPath = absolute.string();
    }
    // Only a regular file is handed to the loader: it would wait on a FIFO for a writer for ever
    // and read a device without end. A name without "/" is the loader's to search for.
    if (strPath.find('/') != std::string::npos) {
        if (const char* pszKind = NotAFile(strPath)) {
            t_lastLoadError = "LoadLibraryA: " + strPath + ": " + pszKind + ", not a regular file";
            return nullptr;
        }
    }
    dlerror();
    void* pHandle = dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (pHandle == nullptr) NoteFailure("LoadLibraryA");
    return static_cast<HMODULE>(pHandle);
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    if (hModule == nullptr || lpProcName == nullptr) {
        t_lastLoadError = "GetProcAddress: no module or no name";
        return nullptr;
    }
    dlerror();
    void* pSymbol = dlsym(hModule, lpProcName);
    if (pSymbol == nullptr) {
        NoteFailure("GetProcAddress");
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(pSymbol);
}

BOOL FreeLibrary(HMODULE hLibModule) {
    if (hLibModule == nullptr) {
        t_lastLoadError = "FreeLibrary: no module";
        return FALSE;
    }
    dlerror();
    if (dlclose(hLibModule) != 0) {
        NoteFailure("FreeLibrary");
        return FALSE;
    }
    return TRUE;
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    if (lpFilename == nullptr || nSize == 0) return 0;
    dlerror();
    const std::string strFile = FileOf(hModule);
    if (strFile.empty()) {
        NoteFailure("GetModuleFileNameA");
        lpFilename[0] = '\0';
        return 0;
    }
    return CopyCut(strFile, lpFilename, nSize);
}

DWORD ZarnGetLastLoadError(LPSTR lpBuffer, DWORD nSize) {
    if (lpBuffer == nullptr || nSize == 0) return 0;
    return CopyCut(t_lastLoadError, lpBuffer, nSize);
}

namespace zplat {

std::string LastLoadError() {
    return t_lastLoadError;
}

HMODULE ModuleOfAddress(const void* pAddress) {
    Dl_info info{};
    link_map* pMap = nullptr;
    if (pAddress == nullptr ||
        dladdr1(pAddress, &info, reinterpret_cast<void**>(&pMap), RTLD_DL_LINKMAP) == 0 || pMap == nullptr)
        return nullptr;
    // The loader names the program "", and opening "" (null) gives the program's handle.
    const char* pszName = (pMap->l_name != nullptr && pMap->l_name[0] != '\0') ? pMap->l_name : nullptr;
    // RTLD_NOLOAD finds the loaded module without loading anything, and adds a reference; giving
    // that reference back at once leaves the count as it was. The handle stays valid while the
    // module is loaded, which the caller's own reference (or running code) guarantees.
    void* pHandle = dlopen(pszName, RTLD_NOW | RTLD_NOLOAD);
    if (pHandle != nullptr) dlclose(pHandle);
    return static_cast<HMODULE>(pHandle);
}

}  // namespace zplat
