/*
 * Cuts a dialog's text into lines, then paints the window of them that a viewport selects. The
 * view's nTop and nLeft and the cells in keep count in the drawing's coordinates, and nRow and
 * nColumn turn these into screen cells. The text is painted first and the edge marks over it, so a
 * mark replaces the character beneath.
 */
#include "host/terminal/ZARN_TerminalDialogView.h"

#include <algorithm>

ZARN_TerminalDrawing ZARN_TerminalDrawing::Of(const std::string& text) {
    ZARN_TerminalDrawing drawing;
    std::size_t nStart = 0;
    // The loop stops at the text's end, so a final newline adds no empty line while an inner one
    // does: "a\n\nb\n" gives "a", "" and "b".
    while (nStart < text.size()) {
        const std::size_t nEnd = text.find('\n', nStart);
        drawing.lines.push_back(
            text.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart));
        drawing.nColumns = std::max(drawing.nColumns, static_cast<int>(drawing.lines.back().size()));
        if (nEnd == std::string::npos) break;
        nStart = nEnd + 1;
    }
    return drawing;
}

char ZARN_TerminalDrawing::At(int nLine, int nColumn) const {
    if (nLine < 0 || nLine >= Lines() || nColumn < 0) return ' ';
    const std::string& line = lines[static_cast<std::size_t>(nLine)];
    return nColumn < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(nColumn)] : ' ';
}

void ZARN_DrawDialogText(CZARN_TerminalCanvas& canvas, int nRow, int nColumn,
                         const ZARN_TerminalViewport& view, const ZARN_TerminalDrawing& drawing,
                         const ZARN_TerminalCells& keep, EZARN_TerminalStyle eStyle) {
    const int nShownLines = view.LinesShown();
    const int nShownColumns = view.ColumnsShown();
    if (nShownLines <= 0 || nShownColumns <= 0) return;
    static const std::string kNoLine;
    for (int i = 0; i < nShownLines; ++i) {
        const int nLine = view.nTop + i;
        const std::string& line =
            nLine >= 0 && nLine < drawing.Lines() ? drawing.lines[static_cast<std::size_t>(nLine)] : kNoLine;
        // A line that ends left of the view gives an empty part; substr would throw for a start
        // past the line's end.
        const std::string part = static_cast<int>(line.size()) > view.nLeft
                                     ? line.substr(static_cast<std::size_t>(view.nLeft))
                                     : "";
        // The fill blanks the cells that a short line leaves in the view's width.
        canvas.Fill(nRow + i, nColumn, 1, nShownColumns, eStyle);
        canvas.Text(nRow + i, nColumn, part, eStyle, nShownColumns);
    }
    const bool bKeepShows = view.Shows(keep);
    const auto mark = [&](int nAtLine, int nAtColumn, char chMark) {
        const bool bOnKeep = nAtLine >= keep.nLine && nAtLine < keep.nLine + keep.nLines &&
                             nAtColumn >= keep.nColumn && nAtColumn < keep.nColumn + keep.nColumns;
        // Cells of keep that do not show whole are marked over like the rest.
        if (bKeepShows && bOnKeep) return;
        canvas.Text(nRow + nAtLine - view.nTop, nColumn + nAtColumn - view.nLeft, std::string(1, chMark),
                    EZARN_TerminalStyle::Selected);
    };
    const int nTopLine = view.nTop;
    const int nBottomLine = view.nTop + nShownLines - 1;
    const int nMiddleLine = view.nTop + nShownLines / 2;
    const int nLeftColumn = view.nLeft;
    const int nRightColumn = view.nLeft + nShownColumns - 1;
    if (view.MoreAbove()) mark(nTopLine, nRightColumn, '^');
    if (view.MoreBelow()) mark(nBottomLine, nRightColumn, 'v');
    if (view.MoreLeft()) mark(nMiddleLine, nLeftColumn, '<');
    if (view.MoreRight()) mark(nMiddleLine, nRightColumn, '>');
}
