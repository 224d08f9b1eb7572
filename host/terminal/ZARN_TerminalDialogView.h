// A dialog's text drawing shown in a rectangle of the screen: the whole of it when it fits, else
// the part that keeps a given control in view (the focused one, the row being picked).
#pragma once

#include <string>

#include "host/terminal/CZARN_TerminalCanvas.h"
#include "host/terminal/ZARN_TerminalDialogGeometry.h"

// Cuts the drawing to nLines by nColumns at the top left when it fits, else scrolled as little as
// keeps the cells "keep" inside (their bottom right corner first). Lines or columns scrolled
// away are marked: "^"/"v" in the top and bottom lines' corners, "<"/">" at the side edges.
// Gives the first line and column of the drawing that show.
struct ZARN_TerminalScroll {
    int nLine = 0;
    int nColumn = 0;
};
ZARN_TerminalScroll ZARN_DrawDialogText(CZARN_TerminalCanvas& canvas, int nRow, int nColumn, int nLines,
                                        int nColumns, const std::string& drawing,
                                        const ZARN_TerminalCells& keep,
                                        EZARN_TerminalStyle eStyle = EZARN_TerminalStyle::Normal);
