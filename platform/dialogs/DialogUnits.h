// Dialog units and pixels. A dialog unit is a quarter of the dialog font's average character
// width across and an eighth of its height down. Fonts are not measured here: every template is
// laid out with the base units of the 8-point dialog font, 6 pixels by 13, so a horizontal unit
// is 1.5 pixels and a vertical one 1.625. Each edge of a rectangle is converted on its own and
// rounded to the nearest pixel, halves away from zero.
#pragma once

#include "platform/core/WinTypes.h"

namespace zplat {

inline constexpr int kDialogBaseUnitX = 6;
inline constexpr int kDialogBaseUnitY = 13;

int DialogUnitsToPixelsX(int x);
int DialogUnitsToPixelsY(int y);
// The rectangle at (x, y) of size (cx, cy) in dialog units, in pixels.
RECT DialogUnitsToPixels(int x, int y, int cx, int cy);

}  // namespace zplat
