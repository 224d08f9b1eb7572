/*
 * Converts dialog units to pixels in integer arithmetic, with one rounding helper behind both
 * axes.
 */
#include "platform/dialogs/DialogUnits.h"

namespace zplat {
namespace {

// value * numerator / denominator, rounded to the nearest whole number, halves away from zero.
int ScaleRounded(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

}  // namespace

int DialogUnitsToPixelsX(int x) {
    return ScaleRounded(x, kDialogBaseUnitX, 4);
}

int DialogUnitsToPixelsY(int y) {
    return ScaleRounded(y, kDialogBaseUnitY, 8);
}

RECT DialogUnitsToPixels(int x, int y, int cx, int cy) {
    // The far edges come from x + cx and y + cy, so adjoining rectangles share an edge: x = 1, cx
    // = 1 spans pixels 2 to 3.
    return {DialogUnitsToPixelsX(x), DialogUnitsToPixelsY(y), DialogUnitsToPixelsX(x + cx),
            DialogUnitsToPixelsY(y + cy)};
}

}  // namespace zplat
