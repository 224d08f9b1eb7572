/*
 * Fills an FLTK table from rows of ready-made text and draws each cell on request. SetRows stores
 * a copy and asks for a redraw; FLTK later calls draw_cell, which reads that copy, so nothing is
 * drawn during the call itself. Column widths come from FitColumns, run by the constructor and by
 * the base class on a resize.
 */
#include "host/gui/CZARN_GuiStatisticsTable.h"

#include <FL/fl_draw.H>

#include "host/gui/ZARN_GuiLayout.h"
#include "host/gui/ZARN_GuiTableCells.h"

namespace {

constexpr int kFontSize = 13;
// The columns' shares of the width, the group's name the widest.
constexpr int kShares[kZARN_DemoStatisticsColumns] = {14, 7, 7, 9, 8, 7, 8, 8, 8, 10, 6, 10};

}  // namespace

CZARN_GuiStatisticsTable::CZARN_GuiStatisticsTable(int x, int y, int w, int h)
    : CZARN_GuiTable(x, y, w, h, static_cast<int>(kZARN_DemoStatisticsColumns)) {
    // Called here because the base class's constructor cannot reach this class's override.
    FitColumns();
}

void CZARN_GuiStatisticsTable::SetRows(const std::vector<Row>& newRows) {
    if (newRows == m_rows) return;
    if (newRows.size() != m_rows.size()) {
        rows(static_cast<int>(newRows.size()));
        row_height_all(kZARN_GuiRowHeight);  // rows come with FLTK's height
    }
    m_rows = newRows;
    redraw();
}

void CZARN_GuiStatisticsTable::FitColumns() {
    int nTotal = 0;
    for (int nShare : kShares) nTotal += nShare;
    const int nInner = InnerWidth(120);
    int nUsed = 0;
    for (int c = 0; c < cols(); ++c) {
        // The last column takes what rounding down left over: with 500 pixels and shares adding up
        // to 102, the first gets 500 * 14 / 102 = 68, the first eleven use 448 and the last gets
        // 52 instead of 49, so no gap shows at the right.
        const int nWidth = c + 1 == cols() ? nInner - nUsed : nInner * kShares[c] / nTotal;
        col_width(c, nWidth);
        nUsed += nWidth;
    }
}

void CZARN_GuiStatisticsTable::draw_cell(TableContext context, int nRow, int nColumn, int x, int y, int w,
                                         int h) {
    const Fl_Align eAlign = nColumn == 0 ? FL_ALIGN_LEFT : FL_ALIGN_RIGHT;
    switch (context) {
        case CONTEXT_STARTPAGE:
            fl_font(FL_HELVETICA, kFontSize);
            return;
        case CONTEXT_COL_HEADER:
            ZARN_GuiDrawHeadingCell(ZARN_DemoStatisticsHeadings()[static_cast<std::size_t>(nColumn)].c_str(),
                                    x, y, w, h, col_header_color(), eAlign);
            return;
        case CONTEXT_CELL: {
            if (nRow < 0 || nRow >= static_cast<int>(m_rows.size())) return;
            const Row& row = m_rows[static_cast<std::size_t>(nRow)];
            ZARN_GuiDrawValueCell(row.cells[static_cast<std::size_t>(nColumn)].c_str(), x, y, w, h, FL_WHITE,
                                  row.bFailing ? fl_rgb_color(200, 30, 30) : FL_BLACK, eAlign);
            return;
        }
        default:
            return;
    }
}
