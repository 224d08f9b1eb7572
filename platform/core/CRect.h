// CRect: a RECT with the few conveniences the system uses.
#pragma once

#include "platform/core/WinTypes.h"

// Adds construction, sizes, comparison and pointer conversions to RECT but no data, so a CRect
// passes directly as an LPRECT. Width and Height are plain differences: left 10 and right 4 give
// -6.
class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }

    friend bool operator==(const CRect& a, const CRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};
