/*
 * Draws named variables with their values in a frame, either one per row with aligned values or
 * flowing from left to right. Both ways place the name themselves and leave the values to
 * WriteValues, which returns the column where it stopped; the flowing way goes on from there. The
 * pick is turned into a position for its own variable and into nothing for the others.
 */
#include "host/terminal/ZARN_TerminalValuesPanel.h"

#include <algorithm>

#include "host/ZARN_DemoValuesText.h"

namespace {

// Writes the variable's values from column c on, the picked one marked; gives the column after.
int WriteValues(CZARN_TerminalCanvas& canvas, int r, int c, int nEnd, const ZARN_TerminalVariable& variable,
                std::optional<int> nPicked) {
    const auto put = [&](const std::string& text, EZARN_TerminalStyle eStyle) {
        // The room never goes below zero, even when c has already passed nEnd.
        canvas.Text(r, c, text, eStyle, std::max(nEnd - c, 0));
        // Moves on by the full length even if the text was cut, so the column returned can lie
        // beyond nEnd.
        c += static_cast<int>(text.size());
    };
    if (variable.values.empty()) {
        put(nPicked ? "[-]" : "-", nPicked ? EZARN_TerminalStyle::Selected : EZARN_TerminalStyle::Dim);
        return c;
    }
    // A text shows as its characters, the picked one marked in place.
    if (const std::string inner = ZARN_DemoValuesAsText(variable.values); !inner.empty()) {
        put("\"", EZARN_TerminalStyle::Normal);
        for (std::size_t i = 0; i < variable.values.size(); ++i) {
            const bool bPicked = nPicked && *nPicked == static_cast<int>(i);
            // Values past the text's end are left out, except a picked one, which shows as a blank
            // so that the user can see the pick. With the text "AB" in four values and position 3
            // picked, one marked blank follows the B.
            if (i >= inner.size() && !bPicked) continue;
            const std::string ch = i < inner.size() ? inner.substr(i, 1) : std::string(" ");
            put(ch, bPicked ? EZARN_TerminalStyle::Selected : EZARN_TerminalStyle::Normal);
        }
        put("\"", EZARN_TerminalStyle::Normal);
        return c;
    }
    for (std::size_t i = 0; i < variable.values.size(); ++i) {
        if (i > 0) put(" ", EZARN_TerminalStyle::Normal);
        const std::string number = std::to_string(variable.values[i]);
        if (nPicked && *nPicked == static_cast<int>(i)) {
            put("[" + number + "]", EZARN_TerminalStyle::Selected);
        } else {
            put(number, EZARN_TerminalStyle::Normal);
        }
    }
    return c;
}

}  // namespace

void ZARN_DrawValuesPanel(CZARN_TerminalCanvas& canvas, int nRow, int nColumn, int nRows, int nColumns,
                          std::string_view title, const std::vector<ZARN_TerminalVariable>& variables,
                          EZARN_TerminalValuesLayout eLayout, std::optional<ZARN_TerminalPick> pick) {
    canvas.Frame(nRow, nColumn, nRows, nColumns, title, EZARN_TerminalStyle::Title);
    const int nLeft = nColumn + 2;
    // The first column not written to: in a panel of 40 columns at column 0, values use columns 2
    // to 37, then come a blank and the frame.
    const int nEnd = nColumn + nColumns - 2;
    const int nLastRow = nRow + nRows - 2;
    const auto picked = [&pick](std::size_t i) -> std::optional<int> {
        if (pick && pick->nVariable == i) return pick->nPosition;
        return std::nullopt;
    };

    if (eLayout == EZARN_TerminalValuesLayout::OnePerLine) {
        std::size_t nName = 0;
        // Measures all names, also those of variables that find no row, so the values' column does
        // not depend on the panel's height. With a longest name of 9 the values start 11 columns
        // after nLeft.
        for (const ZARN_TerminalVariable& variable : variables)
            nName = std::max(nName, variable.strName.size());
        for (std::size_t i = 0; i < variables.size() && nRow + 1 + static_cast<int>(i) <= nLastRow; ++i) {
            const int r = nRow + 1 + static_cast<int>(i);
            const bool bPicked = pick && pick->nVariable == i;
            // The marker has the column between the frame and the names to itself, so a pick
            // shifts nothing.
            canvas.Text(r, nColumn + 1, bPicked ? ">" : " ", EZARN_TerminalStyle::Selected);
            canvas.Text(r, nLeft, variables[i].strName, EZARN_TerminalStyle::Normal,
                        std::max(nEnd - nLeft, 0));
            WriteValues(canvas, r, nLeft + static_cast<int>(nName) + 2, nEnd, variables[i], picked(i));
        }
        return;
    }

    int r = nRow + 1;
    int c = nLeft;
    for (std::size_t i = 0; i < variables.size() && r <= nLastRow; ++i) {
        const ZARN_TerminalVariable& variable = variables[i];
        const int nWidth =
            static_cast<int>(variable.strName.size() + 1 + ZARN_DemoValuesText(variable.values).size());
        // An item that would pass nEnd moves whole to the next row: with nEnd 38 and c 30, one of
        // 8 cells stays and one of 9 moves. The first item of a row is never moved, since one
        // wider than the panel would fit no better on the next row; it is cut instead.
        if (c > nLeft && c + nWidth > nEnd) {
            ++r;
            c = nLeft;
            if (r > nLastRow) break;
        }
        canvas.Text(r, c, variable.strName, EZARN_TerminalStyle::Dim, std::max(nEnd - c, 0));
        c = WriteValues(canvas, r, c + static_cast<int>(variable.strName.size()) + 1, nEnd, variable,
                        picked(i));
        // Three blanks set items apart, against one between a name and its values.
        c += 3;
    }
}
