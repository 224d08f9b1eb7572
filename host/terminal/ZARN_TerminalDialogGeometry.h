// Where a dialog's controls fall in its text drawing (platform/render/TextRenderer.h: a cell is
// 4.5 by 13 pixels, the drawing framed by one line and one column), and the pixel size that
// makes a dialog draw at a given number of lines and columns.
#pragma once

class CDialog;
class CWnd;

// Cells of the drawing, frame included: line 0 is the caption line.
struct ZARN_TerminalCells {
    int nLine = 0;
    int nColumn = 0;
    int nLines = 1;
    int nColumns = 1;
    bool operator==(const ZARN_TerminalCells&) const = default;
};

// The cells a child control of the dialog covers, as the renderer places it now.
ZARN_TerminalCells ZARN_TerminalCellsOf(const CDialog& dialog, const CWnd& control);
// The line of a report list's row: a bordered list has its frame line and its header line first.
int ZARN_TerminalListRowLine(const ZARN_TerminalCells& list, bool bBorder, int nRow);

// The client size in pixels whose drawing is nLines by nColumns, frame included.
int ZARN_TerminalPixelsAcross(int nColumns);
int ZARN_TerminalPixelsDown(int nLines);
