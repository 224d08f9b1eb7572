/*
 * Draws single table cells straight onto FLTK's current drawing surface. Each function pushes a
 * clip and must pop it before returning, or later drawing would stay cut to this cell.
 */
#include "host/gui/ZARN_GuiTableCells.h"

#include <FL/fl_draw.H>

void ZARN_GuiDrawHeadingCell(const char* pszText, int x, int y, int w, int h, Fl_Color background,
                             Fl_Align eAlign) {
    fl_push_clip(x, y, w, h);
    fl_draw_box(FL_THIN_UP_BOX, x, y, w, h, background);
    fl_color(FL_BLACK);
    fl_draw(pszText, x + 4, y, w - 8, h, eAlign);
    fl_pop_clip();
}

void ZARN_GuiDrawValueCell(const char* pszText, int x, int y, int w, int h, Fl_Color background,
                           Fl_Color foreground, Fl_Align eAlign) {
    fl_push_clip(x, y, w, h);
    fl_color(background);
    fl_rectf(x, y, w, h);
    fl_color(foreground);
    fl_draw(pszText, x + 4, y, w - 8, h, eAlign);
    fl_color(fl_rgb_color(225, 225, 225));
    // The last pixel row inside the clip: y 20 and h 18 put the rule at 37.
    fl_line(x, y + h - 1, x + w - 1, y + h - 1);
    fl_pop_clip();
}
