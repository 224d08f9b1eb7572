/*
 * Sets up the look the tables share and turns away focus and key events, while mouse events go on
 * to Fl_Table.
 */
#include "host/gui/CZARN_GuiTable.h"

#include <FL/Fl.H>
#include <FL/Fl_Scrollbar.H>

#include <algorithm>

#include "host/gui/ZARN_GuiLayout.h"

CZARN_GuiTable::CZARN_GuiTable(int x, int y, int w, int h, int nColumns) : Fl_Table(x, y, w, h) {
    // Fl_Table opens itself as the current group; without this, widgets made afterwards would
    // become its children.
    end();
    box(FL_DOWN_FRAME);
    color(FL_WHITE);
    col_header(1);
    col_header_height(kZARN_GuiRowHeight);
    row_height_all(kZARN_GuiRowHeight);
    cols(nColumns);
    clear_visible_focus();
    vscrollbar->clear_visible_focus();
    hscrollbar->clear_visible_focus();
}

void CZARN_GuiTable::resize(int x, int y, int w, int h) {
    // First, since Fl_Table settles here whether its scroll bar shows, which InnerWidth needs.
    Fl_Table::resize(x, y, w, h);
    FitColumns();
}

int CZARN_GuiTable::handle(int nEvent) {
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

int CZARN_GuiTable::InnerWidth(int nMin) const {
    return std::max(w() - 2 * Fl::box_dx(box()) - (vscrollbar->visible() ? vscrollbar->w() : 0), nMin);
}
