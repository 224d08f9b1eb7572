// The module's pictures as the bytes of their files: bitmap 1, the toolbox picture (a .BMP of 16
// by 15 pixels), and icon 1, the about box's icon (an .ICO of 32 by 32 and 16 by 16), 16 colours.
// Made by tools/make_resource_images.py, which draws them; change the script and run it again,
// rather than this file.
#pragma once

#include "platform/core/WinTypes.h"

inline constexpr DWORD kToolboxBitmapSize = 238;
extern const BYTE kToolboxBitmap[kToolboxBitmapSize];

inline constexpr DWORD kAboutIconSize = 1078;
extern const BYTE kAboutIcon[kAboutIconSize];
