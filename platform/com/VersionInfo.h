// A module's version block as data: the file and product version numbers and the string table
// of one language and code page. A module's version resource (id VS_VERSION_INFO) points at one.
#pragma once

#include "platform/core/WinTypes.h"

inline constexpr UINT VS_VERSION_INFO = 1;

namespace zplat {

// major.minor.build.revision, as in "3.1.0.0".
struct VersionNumber {
    WORD wMajor = 0;
    WORD wMinor = 0;
    WORD wBuild = 0;
    WORD wRevision = 0;
};

struct VersionInfo {
    VersionNumber fileVersion;
    VersionNumber productVersion;
    WORD wLanguage = 0;  // of the string table, such as 0x040C
    WORD wCodePage = 0;  // of its texts, such as 1252
    // The string table; texts in that code page, null when the block has none.
    const char* pszCompanyName = nullptr;
    const char* pszFileDescription = nullptr;
    const char* pszFileVersion = nullptr;
    const char* pszInternalName = nullptr;
    const char* pszLegalCopyright = nullptr;
    const char* pszOriginalFilename = nullptr;
    const char* pszProductName = nullptr;
    const char* pszProductVersion = nullptr;
};

}  // namespace zplat
