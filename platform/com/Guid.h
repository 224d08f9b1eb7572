// GUID, IID and CLSID with the Windows binary layout (16 bytes: 32-, 16-, 16-bit fields, 8 bytes).
#pragma once

#include <cstring>

#include "platform/core/WinTypes.h"

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using LPCLSID = CLSID*;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using REFGUID = const GUID&;

inline bool operator==(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

static_assert(sizeof(GUID) == 16, "GUID must keep the Windows layout");
