// A dialog's text drawing shown in a place of the screen: the part a viewport gives, with marks
// at the edges where more of it lies beyond.
#pragma once

#include <string>
#include <vector>

#include "host/terminal/CZARN_TerminalCanvas.h"
#include "host/terminal/ZARN_TerminalDialogGeometry.h"
#include "host/terminal/ZARN_TerminalViewport.h"
#include "platform/core/WinTypes.h"

// The text renderer's drawing cut into its lines; as wide as its longest line.
struct ZARN_TerminalDrawing {
    std::vector<std::string> lines;
    int nColumns = 0;

    static ZARN_TerminalDrawing Of(const std::string& text);
    int Lines() const { return static_cast<int>(lines.size()); }
    // The character of a cell; a blank past a line's end or outside.
    char At(int nLine, int nColumn) const;
};

// Where a frame drew a dialog: the view of its drawing, and the screen's cell where the view's top
// left cell went. No dialog: a null hDialog.
struct ZARN_TerminalDialogPlace {
    HWND hDialog = nullptr;
    int nRow = 0;
    int nColumn = 0;
    ZARN_TerminalViewport view;
};

// Draws the part of the drawing the view shows with its top left cell at nRow, nColumn (cells off
// the canvas are cut off). Where more lies beyond an edge it is marked in the place's edge cells,
// "^" and "v" at the right end of the top and bottom lines, "<" and ">" at the middle of the left
// and right edges; a mark stays off the cells "keep" when they show whole.
void ZARN_DrawDialogText(CZARN_TerminalCanvas& canvas, int nRow, int nColumn,
                         const ZARN_TerminalViewport& view, const ZARN_TerminalDrawing& drawing,
                         const ZARN_TerminalCells& keep,
                         EZARN_TerminalStyle eStyle = EZARN_TerminalStyle::Normal);
