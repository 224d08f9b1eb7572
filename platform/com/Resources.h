// Reading a module's resources (ResourceDirectory.h) through its handle: the Windows calls the
// system's code makes, and typed accessors for tools. A null module handle means the program.
// Pointers given out stay valid while the module stays loaded.
#pragma once

#include <span>

#include "platform/com/ResourceDirectory.h"
#include "platform/core/WinTypes.h"

// A resource type or name: a small integer (MAKEINTRESOURCE) or a text.
inline LPSTR MAKEINTRESOURCEA(WORD wId) {
    return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(wId));
}
#define MAKEINTRESOURCE MAKEINTRESOURCEA
inline bool IS_INTRESOURCE(LPCSTR lpName) {
    return (reinterpret_cast<ULONG_PTR>(lpName) >> 16) == 0;
}
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#define RT_VERSION MAKEINTRESOURCEA(16)

// A found resource (an entry of the module's directory) and its loaded data.
struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = void*;

// The entry of that type and integer name (MAKEINTRESOURCE); the type is an integer RT_... or
// the text "TYPELIB" (in any case). The first entry in the directory's order, whatever its
// language. Null when there is none, or for a name given as text (the modules use none).
HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
// The found entry's data, which LockResource gives as a pointer. Null for a handle of another
// module, or for an entry without data.
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
// The size of the entry's data in bytes; 0 for a handle of another module.
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);

// Copies string uID into lpBuffer, cut to cchBufferMax - 1 characters and always ended by a zero,
// and gives the number of characters copied. 0 when the string is absent or empty (the buffer
// then holds ""), and for no buffer or cchBufferMax < 1 (nothing written).
int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);

namespace zplat {

struct DialogTemplate;
struct VersionInfo;

// Every entry of the module's directory, in its order; empty when it has none.
std::span<const ResourceEntry> ResourceEntries(HMODULE hModule);
// The first entry of that type and id, or null.
const ResourceEntry* FindResourceEntry(HMODULE hModule, ResourceType type, UINT nId);

// Typed data of one entry; null or empty when the entry is absent or its data are not of the
// type's size.
const DialogTemplate* DialogResource(HMODULE hModule, UINT nId);
const VersionInfo* VersionResource(HMODULE hModule);  // the block VS_VERSION_INFO
std::span<const BYTE> BitmapResource(HMODULE hModule, UINT nId);
std::span<const BYTE> IconResource(HMODULE hModule, UINT nId);
// The type library model behind "TYPELIB" nId, opaque to the resources; null when the entry is
// absent or has no data yet.
const void* TypeLibResource(HMODULE hModule, UINT nId);

}  // namespace zplat
