#include "platform/com/Resources.h"

#include <dlfcn.h>
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/com/VersionInfo.h"
#include "platform/com/detail/ModuleIdentity.h"
#include "platform/dialogs/DialogTemplate.h"

namespace {

using zplat::ResourceDirectory;
using zplat::ResourceEntry;
using zplat::ResourceType;

HMODULE ModuleOrProgram(HMODULE hModule) {
    return hModule != nullptr ? hModule : zplat::ProgramModuleHandle();
}

// The module's own directory: the function found by name must be the module's, not one of a
// library it depends on (a lookup in a module searches those as well).
const ResourceDirectory* DirectoryOf(HMODULE hModule) {
    hModule = ModuleOrProgram(hModule);
    // On Linux dlsym takes a null handle as RTLD_DEFAULT and would search the whole process, so it
    // must not get that far.
    if (hModule == nullptr) return nullptr;
    void* pSymbol = dlsym(hModule, zplat::kResourceDirectoryExport);
    if (pSymbol == nullptr || !zplat::ModuleHoldsAddress(hModule, pSymbol)) return nullptr;
    const auto pfnDirectory = reinterpret_cast<zplat::ResourceDirectoryFunction>(pSymbol);
    const ResourceDirectory* pDirectory = pfnDirectory();
    // Entries are stepped through by sizeof(ResourceEntry), so with another entry size every
    // element after the first would be read at a wrong address. A null table is accepted only with
    // a count of 0.
    if (pDirectory == nullptr || pDirectory->cbEntry != sizeof(ResourceEntry) ||
        (pDirectory->nEntries != 0 && pDirectory->pEntries == nullptr)) {
        return nullptr;
    }
    return pDirectory;
}

// Sets rType only when it returns true. The type library is reached by its text alone: the integer
// 0x7FFF is not in the list below and is refused.
bool TypeOfName(LPCSTR lpType, ResourceType& rType) {
    if (lpType == nullptr) return false;
    // This test must come before strcasecmp, because a small integer such as 6 is not an address
    // that can be read.
    if (!IS_INTRESOURCE(lpType)) {
        if (strcasecmp(lpType, "TYPELIB") != 0) return false;
        rType = ResourceType::TypeLib;
        return true;
    }
    const auto wType = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpType));
    for (ResourceType type : {ResourceType::Bitmap, ResourceType::Dialog, ResourceType::String,
                              ResourceType::Icon, ResourceType::Version}) {
        if (static_cast<WORD>(type) == wType) {
            rType = type;
            return true;
        }
    }
    return false;
}

// The entry behind a handle, when the handle is one of the module's entries.
const ResourceEntry* EntryOfHandle(HMODULE hModule, HRSRC hResInfo) {
    const std::span<const ResourceEntry> entries = zplat::ResourceEntries(hModule);
    const auto* pEntry = reinterpret_cast<const ResourceEntry*>(hResInfo);
    // Only addresses are compared and the handle is not dereferenced, so null or a foreign pointer
    // just fails to match.
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [pEntry](const ResourceEntry& entry) { return &entry == pEntry; });
    return found != entries.end() ? pEntry : nullptr;
}

// The size must match T exactly, but that alone does not prove the type: callers must pick the
// entry by the ResourceType that belongs to T.
template <class T>
const T* TypedData(const ResourceEntry* pEntry) {
    if (pEntry == nullptr || pEntry->pData == nullptr || pEntry->cbSize != sizeof(T)) return nullptr;
    return static_cast<const T*>(pEntry->pData);
}

std::span<const BYTE> Bytes(const ResourceEntry* pEntry) {
    if (pEntry == nullptr || pEntry->pData == nullptr) return {};
    return {static_cast<const BYTE*>(pEntry->pData), pEntry->cbSize};
}

}  // namespace

HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
    ResourceType type{};
    // MAKEINTRESOURCEA(0) is a null pointer, so an entry with id 0 cannot be found here, only
    // through FindResourceEntry.
    if (lpName == nullptr || !IS_INTRESOURCE(lpName) || !TypeOfName(lpType, type)) return nullptr;
    const auto nId = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpName));
    const ResourceEntry* pEntry = zplat::FindResourceEntry(hModule, type, nId);
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(pEntry));
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
    const ResourceEntry* pEntry = EntryOfHandle(hModule, hResInfo);
    // The cast only fits the HGLOBAL type; the data remain the module's constants and must not be
    // written to.
    return pEntry != nullptr ? const_cast<void*>(pEntry->pData) : nullptr;
}

LPVOID LockResource(HGLOBAL hResData) {
    return hResData;
}

DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) {
    const ResourceEntry* pEntry = EntryOfHandle(hModule, hResInfo);
    return pEntry != nullptr ? pEntry->cbSize : 0;
}

int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
    if (lpBuffer == nullptr || cchBufferMax < 1) return 0;
    const std::span<const BYTE> text = Bytes(zplat::FindResourceEntry(hInstance, ResourceType::String, uID));
    // One place is kept for the zero: a 10-byte text and a buffer of 4 give min(10, 3) = 3 bytes,
    // a zero at index 3 and the result 3. The check for cchBufferMax < 1 above keeps the
    // subtraction from going negative.
    const std::size_t nCopied = std::min(text.size(), static_cast<std::size_t>(cchBufferMax - 1));
    if (nCopied != 0) std::memcpy(lpBuffer, text.data(), nCopied);
    lpBuffer[nCopied] = '\0';
    return static_cast<int>(nCopied);
}

namespace zplat {

std::span<const ResourceEntry> ResourceEntries(HMODULE hModule) {
    const ResourceDirectory* pDirectory = DirectoryOf(hModule);
    if (pDirectory == nullptr || pDirectory->nEntries == 0) return {};
    return {pDirectory->pEntries, pDirectory->nEntries};
}

const ResourceEntry* FindResourceEntry(HMODULE hModule, ResourceType type, UINT nId) {
    const std::span<const ResourceEntry> entries = ResourceEntries(hModule);
    const auto found = std::find_if(entries.begin(), entries.end(), [type, nId](const ResourceEntry& entry) {
        return entry.type == type && entry.nId == nId;
    });
    // Gives the address inside the module's table, not of a copy; EntryOfHandle relies on this to
    // recognise the handle later.
    return found != entries.end() ? &*found : nullptr;
}

const DialogTemplate* DialogResource(HMODULE hModule, UINT nId) {
    return TypedData<DialogTemplate>(FindResourceEntry(hModule, ResourceType::Dialog, nId));
}

const VersionInfo* VersionResource(HMODULE hModule) {
    return TypedData<VersionInfo>(FindResourceEntry(hModule, ResourceType::Version, VS_VERSION_INFO));
}

std::span<const BYTE> BitmapResource(HMODULE hModule, UINT nId) {
    return Bytes(FindResourceEntry(hModule, ResourceType::Bitmap, nId));
}

std::span<const BYTE> IconResource(HMODULE hModule, UINT nId) {
    return Bytes(FindResourceEntry(hModule, ResourceType::Icon, nId));
}

// The model's type is unknown here, so cbSize is not checked as TypedData does; the caller must
// know what the pointer refers to.
const void* TypeLibResource(HMODULE hModule, UINT nId) {
    const ResourceEntry* pEntry = FindResourceEntry(hModule, ResourceType::TypeLib, nId);
    return pEntry != nullptr ? pEntry->pData : nullptr;
}

}  // namespace zplat
