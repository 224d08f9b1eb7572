#include "host/gui/CZARN_GuiStatisticsTable.h"

#include <FL/Fl.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "host/gui/ZARN_GuiLayout.h"
#include "host/gui/ZARN_GuiTableCells.h"

namespace {

constexpr int kFontSize = 13;
// The columns' shares of the width, the group's name the widest.
constexpr int kShares[kZARN_DemoStatisticsColumns] = {14, 7, 7, 9, 8, 7, 8, 8, 8, 10, 6, 10};

}  // namespace

CZARN_GuiStatisticsTable::CZARN_GuiStatisticsTable(int x, int y, int w, int h) : Fl_Table(x, y, w, h) {
    end();
    box(FL_DOWN_FRAME);
    color(FL_WHITE);
    col_header(1);
    col_header_height(kZARN_GuiRowHeight);
    row_height_all(kZARN_GuiRowHeight);
    cols(static_cast<int>(kZARN_DemoStatisticsColumns));
    clear_visible_focus();
    vscrollbar->clear_visible_focus();
    hscrollbar->clear_visible_focus();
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

void CZARN_GuiStatisticsTable::resize(int x, int y, int w, int h) {
    Fl_Table::resize(x, y, w, h);
    FitColumns();
}

void CZARN_GuiStatisticsTable::FitColumns() {
    int nTotal = 0;
    for (int nShare : kShares) nTotal += nShare;
    const int nInner =
        std::max(w() - 2 * Fl::box_dx(box()) - (vscrollbar->visible() ? vscrollbar->w() : 0), 120);
    int nUsed = 0;
    for (int c = 0; c < cols(); ++c) {
        const int nWidth = c + 1 == cols() ? nInner - nUsed : nInner * kShares[c] / nTotal;
        col_width(c, nWidth);
        nUsed += nWidth;
    }
}

int CZARN_GuiStatisticsTable::handle(int nEvent) {
    switch (nEvent) {
        case FL_FOCUS:
        case FL_UNFOCUS:
        case FL_KEYBOARD:
        case FL_SHORTCUT:
            return 0;
        default:
            return Fl_Table::handle(nEvent);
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
