// ZARN_TerminalViewport: the part of a dialog's text drawing that a place on the screen shows,
// and how that part moves: as little as brings given cells into view, by whole pages at the
// user's keys, always inside the drawing. Arithmetic only; ZARN_TerminalDialogView.h draws it.
#pragma once

#include "host/terminal/ZARN_TerminalDialogGeometry.h"

struct ZARN_TerminalViewport {
    int nLines = 0;  // the drawing's size
    int nColumns = 0;
    int nShownLines = 0;  // the place's size
    int nShownColumns = 0;
    int nTop = 0;  // the drawing's first line and column in the place
    int nLeft = 0;

    // The same view held inside the drawing: at its top or left where it fits the place.
    ZARN_TerminalViewport Held() const;
    // Moved as little as shows the cells whole, with the cell of the drawing next to them on each
    // side where it has one and the place has room for it (so that the marks at a scrolled edge
    // stay off them). Cells larger than the place, on either axis: from their top or left end
    // (and the cell before it), where a field's text and a list's first columns begin.
    ZARN_TerminalViewport Following(const ZARN_TerminalCells& keep) const;
    // Moved by that many lines and columns (up and left when negative), held inside the drawing.
    ZARN_TerminalViewport ScrolledBy(int nLineStep, int nColumnStep) const;

    // The lines and columns of the drawing that show (fewer than the place at the drawing's end).
    int LinesShown() const;
    int ColumnsShown() const;
    // Whether every cell shows; false for none.
    bool Shows(const ZARN_TerminalCells& cells) const;
    // Whether some of the drawing lies beyond the view on that side.
    bool MoreAbove() const { return nTop > 0; }
    bool MoreBelow() const { return nTop + LinesShown() < nLines; }
    bool MoreLeft() const { return nLeft > 0; }
    bool MoreRight() const { return nLeft + ColumnsShown() < nColumns; }

    bool operator==(const ZARN_TerminalViewport&) const = default;
};
