/*
 * Keeps a grid of cells in one row-by-row vector and draws texts, areas and frames into it. Fill
 * and Frame do their drawing through Text, so its clipping and its replacing of unprintable
 * characters hold for them as well. Later drawing overwrites earlier, so a box has to be drawn
 * after what it covers.
 */
#include "host/terminal/CZARN_TerminalCanvas.h"

#include <algorithm>

// Negative sizes become 0 and give an empty canvas. The cells are counted from the corrected
// members, which therefore have to stay declared before m_cells.
CZARN_TerminalCanvas::CZARN_TerminalCanvas(int nRows, int nColumns)
    : m_nRows(std::max(nRows, 0)),
      m_nColumns(std::max(nColumns, 0)),
      m_cells(static_cast<std::size_t>(m_nRows) * static_cast<std::size_t>(m_nColumns)) {}

bool CZARN_TerminalCanvas::Inside(int nRow, int nColumn) const {
    return nRow >= 0 && nColumn >= 0 && nRow < m_nRows && nColumn < m_nColumns;
}

const CZARN_TerminalCanvas::Cell& CZARN_TerminalCanvas::At(int nRow, int nColumn) const {
    // Reading outside gives a blank in the Normal style; it is static so that the returned
    // reference stays valid.
    static const Cell kOutside;
    if (!Inside(nRow, nColumn)) return kOutside;
    return m_cells[static_cast<std::size_t>(nRow) * static_cast<std::size_t>(m_nColumns) +
                   static_cast<std::size_t>(nColumn)];
}

void CZARN_TerminalCanvas::Text(int nRow, int nColumn, std::string_view text, EZARN_TerminalStyle eStyle,
                                int nMax) {
    const std::size_t nCount = nMax < 0 ? text.size() : std::min(text.size(), static_cast<std::size_t>(nMax));
    for (std::size_t i = 0; i < nCount; ++i) {
        const int nAt = nColumn + static_cast<int>(i);
        // Skips rather than stops, because a text that starts left of the canvas may still reach
        // it: "abcd" at column -2 shows "cd".
        if (!Inside(nRow, nAt)) continue;
        const char ch = text[i];
        Cell& cell = m_cells[static_cast<std::size_t>(nRow) * static_cast<std::size_t>(m_nColumns) +
                             static_cast<std::size_t>(nAt)];
        // Works byte by byte, so a character of two UTF-8 bytes takes two cells and shows as "..".
        cell.ch = ch >= 0x20 && ch <= 0x7e ? ch : '.';
        cell.eStyle = eStyle;
    }
}

void CZARN_TerminalCanvas::Fill(int nRow, int nColumn, int nRows, int nColumns, EZARN_TerminalStyle eStyle) {
    const std::string blanks(static_cast<std::size_t>(std::max(nColumns, 0)), ' ');
    for (int r = nRow; r < nRow + nRows; ++r) Text(r, nColumn, blanks, eStyle);
}

void CZARN_TerminalCanvas::Restyle(int nRow, int nColumn, int nColumns, EZARN_TerminalStyle eStyle) {
    for (int c = nColumn; c < nColumn + nColumns; ++c) {
        if (!Inside(nRow, c)) continue;
        m_cells[static_cast<std::size_t>(nRow) * static_cast<std::size_t>(m_nColumns) +
                static_cast<std::size_t>(c)]
            .eStyle = eStyle;
    }
}

void CZARN_TerminalCanvas::Frame(int nRow, int nColumn, int nRows, int nColumns, std::string_view title,
                                 EZARN_TerminalStyle eStyle) {
    // A smaller rectangle has no room for the corners, and nColumns - 2 would turn negative before
    // its cast to a size.
    if (nRows < 2 || nColumns < 2) return;
    std::string top = "+" + std::string(static_cast<std::size_t>(nColumns - 2), '-') + "+";
    std::string bottom = top;
    // The title loses whatever would reach the right corner: at 12 columns it keeps 6 characters,
    // which with their blanks fill columns 2 to 9 and leave "-+". The bottom line was copied
    // before this and stays plain.
    if (!title.empty() && nColumns > 6) {
        const std::string named =
            " " + std::string(title.substr(0, static_cast<std::size_t>(nColumns - 6))) + " ";
        top.replace(2, named.size(), named);
    }
    Text(nRow, nColumn, top, eStyle);
    Text(nRow + nRows - 1, nColumn, bottom, eStyle);
    for (int r = nRow + 1; r < nRow + nRows - 1; ++r) {
        Text(r, nColumn, "|", eStyle);
        Text(r, nColumn + nColumns - 1, "|", eStyle);
    }
}

std::string CZARN_TerminalCanvas::Line(int nRow) const {
    std::string line;
    line.reserve(static_cast<std::size_t>(m_nColumns));
    for (int c = 0; c < m_nColumns; ++c) line += At(nRow, c).ch;
    return line;
}

std::vector<std::string> CZARN_TerminalCanvas::Lines() const {
    std::vector<std::string> lines;
    for (int r = 0; r < m_nRows; ++r) lines.push_back(Line(r));
    return lines;
}
