/*
 * Shows a dialog's text drawing through an area that may be smaller than it. The drawing is split
 * into lines, Offset picks the first line and column so that the cells to keep are in view, and
 * that part goes onto the canvas, with marks on the sides where more is hidden. The offsets are
 * returned so the caller can map cells of the drawing to the canvas.
 */
#include "host/terminal/ZARN_TerminalDialogView.h"

#include <algorithm>
#include <vector>

namespace {

// A final newline adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives three.
std::vector<std::string> Lines(const std::string& drawing) {
    std::vector<std::string> lines;
    std::size_t nStart = 0;
    while (nStart < drawing.size()) {
        const std::size_t nEnd = drawing.find('\n', nStart);
        lines.push_back(
            drawing.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart));
        if (nEnd == std::string::npos) break;
        nStart = nEnd + 1;
    }
    return lines;
}

// The first line (or column) to show of nTotal in nShown, so that [nFrom, nFrom + nCount) shows
// (its end first when it cannot all show), moved as little as that needs from the start.
int Offset(int nTotal, int nShown, int nFrom, int nCount) {
    if (nTotal <= nShown) return 0;
    int nOffset = std::max(nFrom + nCount + 1 - nShown, 0);  // one cell beyond, where there is one
    nOffset = std::min(nOffset, nFrom);
    return std::clamp(nOffset, 0, nTotal - nShown);
}

}  // namespace

ZARN_TerminalScroll ZARN_DrawDialogText(CZARN_TerminalCanvas& canvas, int nRow, int nColumn, int nLines,
                                        int nColumns, const std::string& drawing,
                                        const ZARN_TerminalCells& keep, EZARN_TerminalStyle eStyle) {
    const std::vector<std::string> lines = Lines(drawing);
    std::size_t nWidest = 0;
    for (const std::string& line : lines) nWidest = std::max(nWidest, line.size());
    const int nTotalLines = static_cast<int>(lines.size());
    const int nTotalColumns = static_cast<int>(nWidest);
    const int nTop = Offset(nTotalLines, nLines, keep.nLine, keep.nLines);
    const int nLeft = Offset(nTotalColumns, nColumns, keep.nColumn, keep.nColumns);
    const int nShownLines = std::min(nLines, nTotalLines - nTop);
    for (int i = 0; i < nShownLines; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(nTop + i)];
        // The length check is needed because substr throws when its start lies beyond the end.
        const std::string part =
            static_cast<int>(line.size()) > nLeft ? line.substr(static_cast<std::size_t>(nLeft)) : "";
        // Lines differ in length, so the full width is filled first; otherwise the old canvas
        // would show beside a short one.
        canvas.Fill(nRow + i, nColumn, 1, std::min(nColumns, nTotalColumns - nLeft), eStyle);
        canvas.Text(nRow + i, nColumn, part, eStyle, nColumns);
    }
    if (nShownLines <= 0) return {nTop, nLeft};
    const int nRight = nColumn + std::min(nColumns, nTotalColumns - nLeft) - 1;
    const int nBottom = nRow + nShownLines - 1;
    // The marks come after the text because they overwrite cells of it.
    if (nTop > 0) canvas.Text(nRow, nRight, "^", EZARN_TerminalStyle::Selected);
    if (nTop + nShownLines < nTotalLines) canvas.Text(nBottom, nRight, "v", EZARN_TerminalStyle::Selected);
    const int nMiddle = nRow + nShownLines / 2;
    if (nLeft > 0) canvas.Text(nMiddle, nColumn, "<", EZARN_TerminalStyle::Selected);
    if (nLeft + nColumns < nTotalColumns) canvas.Text(nMiddle, nRight, ">", EZARN_TerminalStyle::Selected);
    return {nTop, nLeft};
}
