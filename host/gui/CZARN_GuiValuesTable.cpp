/*
 * Shows named lists of values in a table and reports which value a click lands on. SetValues
 * compares, copies and resizes the grid; CellText turns a row and column into text for both
 * drawing and click testing, so an empty-looking cell cannot be picked. A click only calls the
 * handler: the mark moves when the owner hands the new pick back through SetValues.
 */
#include "host/gui/CZARN_GuiValuesTable.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "host/ZARN_DemoValuesText.h"
#include "host/gui/ZARN_GuiLayout.h"
#include "host/gui/ZARN_GuiTableCells.h"

namespace {

constexpr int kFontSize = 13;
constexpr int kValueColumnWidth = 40;

bool SameValues(const std::vector<ZARN_DemoLinkedValues>& a, const std::vector<ZARN_DemoLinkedValues>& b) {
    // The form with both ends also compares the lengths, so lists of different size are unequal
    // and neither is read past its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ZARN_DemoLinkedValues& x, const ZARN_DemoLinkedValues& y) {
                          return x.strName == y.strName && x.values == y.values;
                      });
}

}  // namespace

CZARN_GuiValuesTable::CZARN_GuiValuesTable(int x, int y, int w, int h, EZARN_GuiValuesColumns eColumns)
    : CZARN_GuiTable(x, y, w, h, 2), m_eColumns(eColumns) {
    FitColumns();
}

void CZARN_GuiValuesTable::SetValues(const std::vector<ZARN_DemoLinkedValues>& variables,
                                     std::optional<ZARN_DemoPick> pick) {
    if (SameValues(variables, m_variables) && pick == m_pick) return;
    const bool bShape = variables.size() != m_variables.size();
    // The longest list before and after is measured while the old variables are still held; the
    // column count follows it.
    std::size_t nMostBefore = 0;
    std::size_t nMost = 0;
    for (const ZARN_DemoLinkedValues& variable : m_variables)
        nMostBefore = std::max(nMostBefore, variable.values.size());
    for (const ZARN_DemoLinkedValues& variable : variables) nMost = std::max(nMost, variable.values.size());
    m_variables = variables;
    m_pick = pick;
    if (bShape) {
        rows(static_cast<int>(m_variables.size()));
        row_height_all(kZARN_GuiRowHeight);  // rows come with FLTK's height
    }
    if (m_eColumns == EZARN_GuiValuesColumns::PerPosition && nMost != nMostBefore) {
        // Column 0 holds the name: a longest list of 4 gives 5 columns, and with no values at all
        // one value column stays.
        cols(1 + static_cast<int>(std::max<std::size_t>(nMost, 1)));
        FitColumns();
    }
    redraw();
}

std::string CZARN_GuiValuesTable::CellText(int nRow, int nColumn) const {
    if (nRow < 0 || nRow >= static_cast<int>(m_variables.size()) || nColumn < 0) return {};
    const ZARN_DemoLinkedValues& variable = m_variables[static_cast<std::size_t>(nRow)];
    if (nColumn == 0) return variable.strName;
    if (m_eColumns == EZARN_GuiValuesColumns::OneColumn)
        return nColumn == 1 ? ZARN_DemoValuesText(variable.values) : "";
    const std::size_t nAt = static_cast<std::size_t>(nColumn - 1);
    // A variable without values shows one "-" in column 1; a list shorter than the longest leaves
    // its remaining cells empty.
    if (variable.values.empty()) return nAt == 0 ? "-" : "";
    if (nAt >= variable.values.size()) return {};
    // A text is spread one character to a cell: with "Live mix", column 6 has nAt 5 and shows "m".
    // Cells beyond the text's end stay empty even where a value stands behind them.
    if (const std::string text = ZARN_DemoValuesAsText(variable.values); !text.empty())
        return nAt < text.size() ? text.substr(nAt, 1) : std::string();
    return std::to_string(variable.values[nAt]);
}

bool CZARN_GuiValuesTable::CellRect(int nRow, int nColumn, int& x, int& y, int& w, int& h) {
    if (nRow < 0 || nRow >= rows() || nColumn < 0 || nColumn >= cols()) return false;
    return find_cell(CONTEXT_CELL, nRow, nColumn, x, y, w, h) == 0;
}

void CZARN_GuiValuesTable::FitColumns() {
    const int nInner = InnerWidth(40);
    if (m_eColumns == EZARN_GuiValuesColumns::OneColumn) {
        // With 400 pixels inside, the name gets 220 and the values 180. In a very narrow table the
        // lower limits win, and the columns then run wider than it.
        const int nName = std::max(nInner * 11 / 20, 60);
        col_width(0, nName);
        col_width(1, std::max(nInner - nName, 30));
        return;
    }
    const int nValues = cols() - 1;
    // The name takes what the value columns leave: 500 pixels and 4 values give it 340. With 12
    // values only 20 would remain, so it keeps 130 and the columns, 610 wide in all, scroll
    // sideways.
    const int nName = std::max(nInner - nValues * kValueColumnWidth, 130);
    col_width(0, nName);
    for (int c = 1; c < cols(); ++c) col_width(c, kValueColumnWidth);
}

int CZARN_GuiValuesTable::handle(int nEvent) {
    switch (nEvent) {
        case FL_PUSH: {
            if (m_eColumns == EZARN_GuiValuesColumns::PerPosition && Fl::event_button() == FL_LEFT_MOUSE) {
                int nRow = 0;
                int nColumn = 0;
                ResizeFlag eResize = RESIZE_NONE;
                // A click on the name or on an empty cell picks nothing and goes on to Fl_Table; a
                // pick is used up here.
                if (cursor2rowcol(nRow, nColumn, eResize) == CONTEXT_CELL && nColumn >= 1 &&
                    !CellText(nRow, nColumn).empty()) {
                    if (m_onPick) m_onPick(ZARN_DemoPick{static_cast<std::size_t>(nRow), nColumn - 1});
                    return 1;
                }
            }
            break;
        }
        default:
            break;
    }
    return CZARN_GuiTable::handle(nEvent);
}

void CZARN_GuiValuesTable::draw_cell(TableContext context, int nRow, int nColumn, int x, int y, int w,
                                     int h) {
    switch (context) {
        case CONTEXT_STARTPAGE:
            fl_font(FL_HELVETICA, kFontSize);
            return;
        case CONTEXT_COL_HEADER: {
            const std::string strHead = nColumn == 0 ? "Variable"
                                        : m_eColumns == EZARN_GuiValuesColumns::OneColumn
                                            ? "Values"
                                            : std::to_string(nColumn - 1);
            ZARN_GuiDrawHeadingCell(strHead.c_str(), x, y, w, h, col_header_color(),
                                    nColumn == 0 ? FL_ALIGN_LEFT : FL_ALIGN_CENTER);
            return;
        }
        case CONTEXT_CELL: {
            // A pick at position 2 marks column 3; the rest of its row gets a pale tint.
            const bool bPicked = m_pick && nColumn >= 1 &&
                                 m_pick->nVariable == static_cast<std::size_t>(nRow) &&
                                 m_pick->nPosition == nColumn - 1;
            const bool bPickedRow = m_pick && m_pick->nVariable == static_cast<std::size_t>(nRow);
            const std::string text = CellText(nRow, nColumn);
            ZARN_GuiDrawValueCell(text.c_str(), x, y, w, h,
                                  bPicked      ? FL_SELECTION_COLOR
                                  : bPickedRow ? fl_rgb_color(232, 240, 252)
                                               : FL_WHITE,
                                  bPicked ? FL_WHITE : FL_BLACK,
                                  nColumn == 0 || m_eColumns == EZARN_GuiValuesColumns::OneColumn
                                      ? FL_ALIGN_LEFT
                                      : FL_ALIGN_RIGHT);
            return;
        }
        default:
            return;
    }
}
