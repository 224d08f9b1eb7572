// A module's resources as static data: a directory of entries (type, id, language, data), which
// the module hands out through one exported C function that the platform finds by its name.
// Resources.h reads them; the data live as long as the module stays loaded.
#pragma once

#include "platform/core/WinTypes.h"

// Languages, as Windows numbers them: primary language in the low 10 bits, sublanguage above.
inline constexpr WORD MAKELANGID(WORD wPrimary, WORD wSub) {
    return static_cast<WORD>((wSub << 10) | wPrimary);
}
inline constexpr WORD LANG_NEUTRAL = 0x00;
inline constexpr WORD LANG_FRENCH = 0x0C;
inline constexpr WORD SUBLANG_NEUTRAL = 0x00;
inline constexpr WORD SUBLANG_FRENCH = 0x01;  // French (France): MAKELANGID gives 0x040C

namespace zplat {

// What an entry's data are. The numbers are the Windows resource types (RT_...) that name them.
enum class ResourceType : WORD {
    Bitmap = 2,        // a whole .BMP file: file header, BITMAPINFOHEADER, palette, rows
    Dialog = 5,        // a zplat::DialogTemplate object
    String = 6,        // the text's bytes (Windows-1252), without a terminating zero
    Icon = 14,         // a whole .ICO file with every image of the icon (Windows: the icon group)
    Version = 16,      // a zplat::VersionInfo object (VersionInfo.h)
    TypeLib = 0x7FFF,  // the named type "TYPELIB": the module's type library model
};

struct ResourceEntry {
    ResourceType type;
    UINT nId;
    WORD wLanguage;
    const void* pData;  // may be null: an entry whose data are not there (size 0)
    DWORD cbSize;
};

struct ResourceDirectory {
    // sizeof(ResourceEntry) as the module was built; a directory of another layout is not read.
    DWORD cbEntry;
    DWORD nEntries;
    const ResourceEntry* pEntries;
};

using ResourceDirectoryFunction = const ResourceDirectory* (*)();

// The name under which a module exports its directory function.
inline constexpr char kResourceDirectoryExport[] = "ZarnResourceDirectory";

}  // namespace zplat

// Defined by each module that has resources; the platform looks it up in the module by name.
extern "C" __attribute__((visibility("default"))) const zplat::ResourceDirectory* ZarnResourceDirectory();
