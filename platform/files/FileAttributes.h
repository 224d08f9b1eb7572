// The attribute bits a folder search reports for an entry (CFileFind::MatchesMask). A folder
// carries FILE_ATTRIBUTE_DIRECTORY, anything else FILE_ATTRIBUTE_NORMAL; no other bit is set.
#pragma once

#include "platform/core/WinTypes.h"

inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
