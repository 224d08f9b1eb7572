// CZARN_TerminalCanvas: one frame of the terminal screen as cells of a character and a style,
// drawn completely before it goes to the terminal, so a frame never shows half drawn. Anything
// outside the canvas is cut off.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// How a cell looks; the screen maps each to colours and attributes.
enum class EZARN_TerminalStyle : unsigned char {
    Normal,
    Title,     // headings and the frame's top line
    Dim,       // labels, the help line
    Good,      // a meter's low part, things that work
    Warn,      // a meter's upper part, late ticks
    Bad,       // a meter's top, failures, a fault that is on
    Selected,  // the value the keys change, the button Enter presses
    Box,       // a box or dialog over the screen
};

class CZARN_TerminalCanvas {
public:
    struct Cell {
        char ch = ' ';
        EZARN_TerminalStyle eStyle = EZARN_TerminalStyle::Normal;
        bool operator==(const Cell&) const = default;
    };

    CZARN_TerminalCanvas(int nRows, int nColumns);

    int Rows() const { return m_nRows; }
    int Columns() const { return m_nColumns; }
    const Cell& At(int nRow, int nColumn) const;

    // The text from that cell on, at most nMax cells (the rest of the row when negative);
    // characters outside 0x20-0x7E show as ".".
    void Text(int nRow, int nColumn, std::string_view text,
              EZARN_TerminalStyle eStyle = EZARN_TerminalStyle::Normal, int nMax = -1);
    // Blanks in that style over the rectangle.
    void Fill(int nRow, int nColumn, int nRows, int nColumns, EZARN_TerminalStyle eStyle);
    // The cells keep their characters and take the style.
    void Restyle(int nRow, int nColumn, int nColumns, EZARN_TerminalStyle eStyle);
    // A frame of + - | around the rectangle (its outermost cells), with a title in the top line.
    void Frame(int nRow, int nColumn, int nRows, int nColumns, std::string_view title,
               EZARN_TerminalStyle eStyle = EZARN_TerminalStyle::Dim);

    // The characters of a row, or of every row, without styles (for tests and captures).
    std::string Line(int nRow) const;
    std::vector<std::string> Lines() const;

private:
    bool Inside(int nRow, int nColumn) const;

    int m_nRows;
    int m_nColumns;
    std::vector<Cell> m_cells;
};
